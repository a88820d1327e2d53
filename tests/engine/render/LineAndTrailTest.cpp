/*
 * Checks line points and end colours, the points a moving trail records, and cloth reset counts.
 * Line tests set values and read them straight back, while trail tests move the object's transform
 * and then run a frame, because a trail takes its points during the frame step. Each move must
 * therefore come before its RunFrames call. Trail points age on game time, so the frames a test
 * runs decide which points remain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Cloth.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LineAndTrailTest : public testing_support::EngineFixture {};

TEST_F(LineAndTrailTest, LinePositionsResizeAndIgnoreOutOfRangeIndexes) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {1, 2, 3});
  line->SetPosition(1, {4, 5, 6});
  // With two points, index 5 is out of range: the write neither grows the line nor changes its
  // points, and the read below gives a zero vector.
  line->SetPosition(5, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(1), (Vector3{4, 5, 6}));
  EXPECT_EQ(line->GetPosition(5), Vector3{});
  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineAndTrailTest, EndColoursGoThroughTheGradient) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  // Colour keys and alpha keys are separate lists, so the end is white from the colour key and
  // fully transparent from the alpha key.
  line->colorGradient = Gradient({{Color{1, 0, 0, 1}, 0}, {Color::white(), 1}}, {{1, 0}, {0, 1}});
  EXPECT_EQ(line->startColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(line->endColor(), (Color{1, 1, 1, 0}));
  line->SetStartColor(Color::white());
  EXPECT_EQ(line->startColor(), Color::white());
  EXPECT_EQ(line->endColor(), (Color{1, 1, 1, 0})) << "the other end keeps its keys";
}

TEST_F(LineAndTrailTest, TrailRecordsMovementAndForgetsOldPoints) {
  GameObject* go = GameObject::Create("Broom");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  RunFrames(1);
  EXPECT_EQ(trail->positionCount(), 1);
  RunFrames(5);
  EXPECT_EQ(trail->positionCount(), 1) << "standing still adds no points";
  for (int i = 1; i <= 10; ++i) {
    go->transform()->SetPosition({0, 0, static_cast<float>(i)});
    RunFrames(1);
  }
  EXPECT_GT(trail->positionCount(), 5);
  EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), (Vector3{0, 0, 10}));
  // No movement is needed for points to expire: one second outlasts the half-second trail time, so
  // even the newest point goes.
  RunSeconds(1);
  EXPECT_EQ(trail->positionCount(), 0);

  go->transform()->SetPosition({0, 0, 20});
  RunFrames(1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(LineAndTrailTest, ALongFlightKeepsExactlyTheLastPointsInOrder) {
  GameObject* go = GameObject::Create("Broom");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  // A point a frame for long enough that old ones fall away many times over; the trail
  // holds those born within the last half second, oldest first.
  std::vector<double> born;
  for (int i = 0; i < 400; ++i) {
    go->transform()->SetPosition({0, 0, static_cast<float>(i)});
    RunFrames(1);
    born.push_back(Time::timeAsDouble());
    const double now = Time::timeAsDouble();
    // Point i is born at z = i, so the number of expired points is also the z of the oldest
    // survivor. An age of exactly 0.5 still counts as alive. The newest point has age zero, which
    // ends the search inside the list.
    int first = 0;
    while (now - born[static_cast<size_t>(first)] > 0.5) ++first;
    ASSERT_EQ(trail->positionCount(), i + 1 - first) << "frame " << i;
    EXPECT_EQ(trail->GetPosition(0), (Vector3{0, 0, static_cast<float>(first)})) << "frame " << i;
    EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), (Vector3{0, 0, static_cast<float>(i)}));
    EXPECT_EQ(trail->GetPosition(trail->positionCount()), Vector3{}) << "past the end";
  }
}

TEST_F(LineAndTrailTest, ATrailThatDoesNotEmitAddsNothing) {
  GameObject* go = GameObject::Create("Broom");
  auto* trail = go->AddComponent<TrailRenderer>();
  // Set before the first frame, so not even the starting point is recorded.
  trail->emitting = false;
  for (int i = 1; i <= 5; ++i) {
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    RunFrames(1);
  }
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(LineAndTrailTest, ClothCountsItsResets) {
  auto* cloth = GameObject::Create("Cape")->AddComponent<Cloth>();
  RunFrames(3);
  cloth->ResetSimulation();
  EXPECT_EQ(cloth->resetCount(), 1);
  EXPECT_EQ(cloth->lastResetFrame(), Time::frameCount());
}

}  // namespace
