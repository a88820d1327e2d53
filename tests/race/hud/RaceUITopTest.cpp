// The HUD anchor: its spring towards the point ahead of the camera, the race end, and the
// target it leaves under the camera.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race/hud/SingleRaceUITop.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class RaceUITopTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    player = GameObject::Create("Player");
    player->SetTag("Player");
    camera = GameObject::Create("Camera", player->transform());
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f));
  }
  SingleRaceUITop* MakeHud() {
    auto* go = GameObject::Create("PF_SingleRaceUITop");
    go->transform()->SetPosition(Vector3(20.0f, -5.0f, 3.0f));
    return go->AddComponent<SingleRaceUITop>();
  }
  // One frame of the race: the player flies on, then the race manager ticks the HUD.
  void Step(SingleRaceUITop* hud, Vector3 playerVelocity) {
    player->transform()->SetPosition(player->transform()->position() + playerVelocity * static_cast<float>(kFrame));
    engine::Engine::Tick(kFrame);
    hud->RaceSceneUpdate();
  }
  GameObject* player = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(RaceUITopTest, ConvergesOnTheTargetAheadOfAMovingCameraAndFacesThePlayer) {
  SingleRaceUITop* hud = MakeHud();
  hud->Init(nullptr);
  ASSERT_TRUE(hud->targetObject);
  const Vector3 velocity(3.0f, 0.5f, 40.0f);
  for (int i = 0; i < 72 * 15; ++i) Step(hud, velocity);
  const Vector3 target = player->transform()->position() + Vector3(0.0f, 1.5f + 3.2f, 9.0f);
  // The carry is applied after the pull, so in flight the anchor rides one frame's movement
  // ahead of the target; it neither lags behind nor drifts away.
  const float oneFrame = velocity.magnitude() * static_cast<float>(kFrame);
  EXPECT_NEAR(Vector3::Distance(hud->transform()->position(), target), oneFrame, 0.05f);
  // Its forward axis points at the player.
  const Vector3 toPlayer = (player->transform()->position() - hud->transform()->position()).normalized();
  EXPECT_GT(Vector3::Dot(hud->transform()->forward(), toPlayer), 0.999f);
}

TEST_F(RaceUITopTest, SettlesOnTheTargetWhenThePlayerHovers) {
  SingleRaceUITop* hud = MakeHud();
  hud->Init(nullptr);
  float previous = 1e9f;
  for (int second = 0; second < 15; ++second) {
    for (int i = 0; i < 72; ++i) Step(hud, Vector3(0.0f, 0.0f, 0.0f));
    const float d = Vector3::Distance(hud->transform()->position(), hud->targetPosition);
    EXPECT_LT(d, previous) << second;
    previous = d;
  }
  EXPECT_LT(previous, 0.01f);
}

TEST_F(RaceUITopTest, StopsAtTheGameEndFarAwayWithItsTargetGone) {
  SingleRaceUITop* hud = MakeHud();
  hud->Init(nullptr);
  for (int i = 0; i < 72; ++i) Step(hud, Vector3(0.0f, 0.0f, 30.0f));
  hud->GameEnd();
  engine::Engine::Tick(kFrame);
  EXPECT_EQ(GameObject::Find(SingleRaceUITop::kTargetObjectName), nullptr);
  for (int i = 0; i < 72; ++i) Step(hud, Vector3(0.0f, 0.0f, 30.0f));
  EXPECT_EQ(hud->transform()->position(), Vector3(9999.0f, 9999.0f, 9999.0f));
}

TEST_F(RaceUITopTest, LeavesNoTargetUnderTheCameraAfterRetries) {
  for (int retry = 0; retry < 10; ++retry) {
    SingleRaceUITop* hud = MakeHud();
    hud->Init(nullptr);
    hud->Init(nullptr);  // a second set-up replaces its target rather than adding one
    for (int i = 0; i < 10; ++i) Step(hud, Vector3(0.0f, 0.0f, 30.0f));
    // The scene is left mid-race: no game end.
    GameObject::Destroy(hud->gameObject());
    engine::Engine::Tick(kFrame);
  }
  EXPECT_TRUE(camera->transform()->children().empty());
}

TEST_F(RaceUITopTest, HidesTheGroupOfTheOtherMode) {
  SingleRaceUITop* hud = MakeHud();
  hud->prentObjectAtRace = GameObject::Create("Race", hud->transform());
  hud->prentObjectAtHunt = GameObject::Create("Hunt", hud->transform());
  hud->Init(nullptr);
  EXPECT_TRUE(hud->prentObjectAtRace->activeSelf());
  EXPECT_FALSE(hud->prentObjectAtHunt->activeSelf());
}

}  // namespace
