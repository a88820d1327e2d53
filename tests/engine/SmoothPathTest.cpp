#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/vcam/SmoothPath.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class SmoothPathTest : public testing_support::EngineFixture {};

TEST_F(SmoothPathTest, ThePathPassesItsWayPointsAndDistancesFollowTheCurve) {
  auto* path = engine::GameObject::Create("Path")->AddComponent<engine::SmoothPath>();
  path->transform()->SetPosition(Vector3(0, 10, 0));
  // A straight line: the spline is the line itself and distance equals arc length.
  path->SetWaypoints({{Vector3(0, 0, 0), 0}, {Vector3(0, 0, 10), 0}, {Vector3(0, 0, 30), 90}});
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Vector3::Distance(path->EvaluatePosition(static_cast<float>(i)),
                                  path->waypoints()[i].position + Vector3(0, 10, 0)),
                0.0f, 1e-4f);
  EXPECT_NEAR(path->PathLength(), 30.0f, 1e-3f);
  EXPECT_NEAR(path->EvaluatePositionAtDistance(20).z, 20.0f, 0.05f);
  EXPECT_NEAR(path->UnitToDistance(1), 10.0f, 1e-3f);
  EXPECT_NEAR(path->DistanceToUnit(10), 1.0f, 1e-3f);
  // Out of range clamps to the ends; the roll blends between way points.
  EXPECT_NEAR(path->EvaluatePositionAtDistance(99).z, 30.0f, 1e-4f);
  EXPECT_NEAR(path->EvaluateOrientation(1.5f).eulerAngles().z, 45.0f, 1e-2f);
  // A bent path is longer than its chords' straight line would be only a little.
  path->SetWaypoints({{Vector3(0, 0, 0), 0}, {Vector3(10, 0, 10), 0}, {Vector3(20, 0, 0), 0}});
  const float chords = 2 * std::sqrt(200.0f);
  EXPECT_GT(path->PathLength(), chords);
  EXPECT_LT(path->PathLength(), chords * 1.1f);
}

TEST_F(SmoothPathTest, ACartRidesThePathAtItsSpeedAndStopsAtTheEnd) {
  auto* path = engine::GameObject::Create("Path")->AddComponent<engine::SmoothPath>();
  path->SetWaypoints({{Vector3(0, 0, 0), 0}, {Vector3(0, 0, 10), 0}});
  auto* cart = engine::GameObject::Create("Cart")->AddComponent<engine::DollyCart>();
  cart->path = path;
  cart->speed = 4;
  for (int i = 0; i < 2; ++i) engine::Engine::Tick(0.5);
  EXPECT_NEAR(cart->transform()->position().z, 4.0f, 0.02f);
  EXPECT_NEAR(Vector3::Distance(cart->transform()->forward(), Vector3(0, 0, 1)), 0.0f, 1e-3f);
  for (int i = 0; i < 4; ++i) engine::Engine::Tick(1.0);
  EXPECT_NEAR(cart->transform()->position().z, 10.0f, 1e-3f);
  EXPECT_NEAR(cart->position, 10.0f, 1e-3f);
}

}  // namespace
