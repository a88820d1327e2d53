// The opening of fixed shots: a fade between shots, the hand-over after the last one (held as
// long as the one before), the rig put at the player's start and the direction finished.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/vcam/VirtualCamera.h"
#include "race/opening/FixedPointCamera.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

class OpeningCamerasTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* hmd = engine::GameObject::Create("HMD_Player");
    rig = engine::GameObject::Create("CameraRig", hmd->transform());
    rig->AddComponent<engine::VirtualCameraBrain>();
    auto* player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    auto* dummy = engine::GameObject::Create("DummyPlayer", player->transform());
    dummy->transform()->SetPosition({50, 2, -10});
    auto* managerObject = engine::GameObject::Create(SingleRaceSceneManager::kObjectName);
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<SingleRaceSceneManager>();
    director = engine::GameObject::Create("FixedPointCamera")->AddComponent<FixedPointCamera>();
    director->fadeTime = 1.0f;
    auto* listObject = engine::GameObject::Create("BlendList", director->transform());
    auto* list = listObject->AddComponent<engine::BlendListCamera>();
    for (int i = 0; i < 2; ++i) {
      auto* shot = engine::GameObject::Create("Shot", listObject->transform());
      shot->transform()->SetPosition({static_cast<float>(i + 1), 10, 0});
      list->cameras.push_back(shot->AddComponent<engine::VirtualCamera>());
    }
    list->instructions = {{4.0f, 0.0f}, {9.0f, 0.0f}};
  }
  engine::GameObject* rig = nullptr;
  SingleRaceSceneManager* manager = nullptr;
  FixedPointCamera* director = nullptr;
};

TEST_F(OpeningCamerasTest, WithoutItsSetUpTheDirectorStaysIdle) {
  RunSeconds(20);
  EXPECT_FALSE(director->isRunning()) << "an idle director would hold the countdown";
  EXPECT_FALSE(manager->isFinishedDirection);
  EXPECT_TRUE(director->gameObject()->activeSelf());
}

// Two shots: one fade between them (out from 3 s, the cut at 4 s), the second held as long as
// the first (its fade out from 7 s), and the hand-over done at 9 s.
TEST_F(OpeningCamerasTest, TwoShotsFadeOnceAndHandOverAfterTheSecond) {
  director->Init();
  EXPECT_EQ(director->cameraCount, 2);
  EXPECT_EQ(director->nowCameraHoldTime, 4.0f);
  RunSeconds(2);
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 10, 0));
  EXPECT_EQ(director->nowCameraNum, 0);
  RunSeconds(2.2);
  EXPECT_EQ(director->nowCameraNum, 1);
  EXPECT_EQ(director->nowCameraHoldTime, 4.0f) << "the last shot keeps the hold time of the one before";
  RunSeconds(4.5);  // 8.7 s
  EXPECT_FALSE(manager->isFinishedDirection);
  RunSeconds(0.5);  // 9.2 s
  EXPECT_TRUE(manager->isFinishedDirection);
  EXPECT_EQ(rig->transform()->position(), Vector3(50, 2, -10));
  EXPECT_FALSE(director->gameObject()->activeSelf());
  EXPECT_EQ(rig->GetComponent<engine::VirtualCameraBrain>(), nullptr);
  EXPECT_EQ(director->nowCameraNum, 1);
  EXPECT_FALSE(director->isRunning());
}

// The rig outlives the race and the opening removes its brain at the end: a retried race's
// opening (a new director on the same rig) brings one again and runs as the first did.
TEST_F(OpeningCamerasTest, ARetriedRaceOpensAgainOnTheSameRig) {
  director->Init();
  RunSeconds(9.5);
  ASSERT_TRUE(manager->isFinishedDirection);
  ASSERT_EQ(rig->GetComponent<engine::VirtualCameraBrain>(), nullptr);
  manager->isFinishedDirection = false;
  director->gameObject()->SetActive(true);
  director->Init();
  ASSERT_TRUE(director->isRunning());
  EXPECT_NE(rig->GetComponent<engine::VirtualCameraBrain>(), nullptr);
  RunSeconds(2);
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 10, 0)) << "the first shot is not shown";
  RunSeconds(7.5);
  EXPECT_TRUE(manager->isFinishedDirection);
  EXPECT_EQ(rig->transform()->position(), Vector3(50, 2, -10));
}

// A headset taken off during the shots pauses the game: the shots wait with the fades, and
// the cut still comes under the fade once the game goes on.
TEST_F(OpeningCamerasTest, APauseHoldsTheShotsWithTheFades) {
  director->Init();
  RunSeconds(2);
  engine::Time::SetTimeScale(0);
  RunSeconds(10);
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 10, 0)) << "the list ran on while the game was paused";
  EXPECT_EQ(director->nowCameraNum, 0);
  engine::Time::SetTimeScale(1);
  RunSeconds(1.5);  // 3.5 s of game time: fading out, the first shot still up
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 10, 0));
  RunSeconds(0.7);  // 4.2 s: cut under the fade
  EXPECT_EQ(rig->transform()->position(), Vector3(2, 10, 0));
  EXPECT_EQ(director->nowCameraNum, 1);
}

// The list was enabled when the scene loaded, well before the race scene started the director:
// its shots start again with the director's own clock.
TEST_F(OpeningCamerasTest, TheShotsKeepTimeWithTheFadesAfterALongLoad) {
  RunSeconds(6);  // the loading screen
  director->Init();
  RunSeconds(2);
  EXPECT_EQ(rig->transform()->position(), Vector3(1, 10, 0));
  RunSeconds(2.2);
  EXPECT_EQ(rig->transform()->position(), Vector3(2, 10, 0));
  EXPECT_EQ(director->nowCameraNum, 1);
}

}  // namespace

#include "engine/animation/Animator.h"
#include "flight/respawn/PlayerStatus.h"
#include "race/opening/VirtualCameraController.h"
#include "race/racers/SingleRacePartner.h"

namespace {

// The racers' fly-in on carts: the player is released after the lag, and the hand-over comes
// at the time limit or as soon as the player is near the start.
class FlyInOpeningTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    player = engine::GameObject::Create("Player");
    player->SetTag("Player");
    status = player->AddComponent<PlayerStatus>();
    auto* managerObject = engine::GameObject::Create(SingleRaceSceneManager::kObjectName);
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<SingleRaceSceneManager>();
    start = engine::GameObject::Create("PF_PlayerStartPosition");
    start->transform()->SetPosition({0, 0, 0});
    for (int i = 1; i <= 3; ++i) {
      auto* cpu = engine::GameObject::Create("PF_SingleRaceCPU_" + std::to_string(i));
      cpu->transform()->SetPosition({static_cast<float>(i) * 3, 0, 0});
    }
    for (const char* n : {"PF_SingleRacePartner(player)", "PF_SingleRacePartner(cpu1)", "PF_SingleRacePartner(cpu2)",
                          "PF_SingleRacePartner(cpu3)"}) {
      auto* go = engine::GameObject::Create(n);
      auto* p = go->AddComponent<SingleRacePartner>();
      p->animator = go->AddComponent<engine::Animator>();
      p->targetObject = engine::GameObject::Create("Target", go->transform());
    }
    director = engine::GameObject::Create("VirtualCameraController")->AddComponent<VirtualCameraController>();
    auto* view = engine::GameObject::Create("ViewPoint", director->transform());
    view->transform()->SetPosition({0, 20, -500});
    director->playerDirectionPoint = view;
    for (int i = 0; i < 3; ++i) {
      auto* pathObject = engine::GameObject::Create("Path", director->transform());
      auto* path = pathObject->AddComponent<engine::SmoothPath>();
      path->SetWaypoints({{{static_cast<float>(i), 0, -300}}, {{static_cast<float>(i), 0, 0}}});
      auto* cart = engine::GameObject::Create("Cart", pathObject->transform())->AddComponent<engine::DollyCart>();
      cart->path = path;
      cart->speed = 45;
    }
  }
  engine::GameObject* player = nullptr;
  PlayerStatus* status = nullptr;
  SingleRaceSceneManager* manager = nullptr;
  engine::GameObject* start = nullptr;
  VirtualCameraController* director = nullptr;
};

TEST_F(FlyInOpeningTest, APlayerWhoNeverMovesGetsTheHandOverAtTheTimeLimit) {
  director->Init();
  ASSERT_TRUE(director->isInit);
  EXPECT_TRUE(status->isForcedStop);
  EXPECT_EQ(player->transform()->position(), engine::Vector3(0, 20, -500));
  EXPECT_EQ(director->dollyCarts[0]->speed, 0.0f);
  EXPECT_EQ(director->moveSpeed_CPU1, 45.0f);
  director->StartCPUMove();
  RunSeconds(3.1);
  EXPECT_FALSE(status->isForcedStop) << "released after the lag";
  EXPECT_GT(director->dollyCarts[0]->position, 0.0f);
  RunSeconds(4.8);  // 7.9 s
  EXPECT_FALSE(director->isReachForegroundStartPoint);
  RunSeconds(0.2);  // 8.1 s
  EXPECT_TRUE(director->isReachForegroundStartPoint);
  RunSeconds(3.2);  // fade out, 1 s, fade in
  EXPECT_TRUE(manager->isFinishedDirection);
  EXPECT_EQ(player->transform()->position(), engine::Vector3(0, 0, 0));
  // The racers are back on the grid, no longer on their carts.
  EXPECT_EQ(engine::GameObject::Find("PF_SingleRaceCPU_2")->transform()->position(), engine::Vector3(6, 0, 0));
  EXPECT_FALSE(director->gameObject()->activeSelf());
}

TEST_F(FlyInOpeningTest, APlayerAlreadyNearTheStartGetsTheHandOverOnTheNextFrame) {
  director->startFadeDistance = 600;
  director->Init();
  director->StartCPUMove();
  RunFrames(1);
  EXPECT_TRUE(director->isReachForegroundStartPoint);
}

}  // namespace

#include "engine/Application.h"
#include "engine/input/Keyboard.h"

namespace {

// Developers cut the fly-in short with S at any time once it is set up, racers started or not;
// the key is theirs only while the opening runs.
TEST_F(FlyInOpeningTest, InADevelopmentBuildSHandsOverAtOnce) {
  if (!engine::Application::IsDebugBuild()) GTEST_SKIP() << "S is a development build's key";
  EXPECT_FALSE(engine::Keyboard::IsClaimed(engine::KeyCode::S));
  director->Init();
  EXPECT_TRUE(engine::Keyboard::IsClaimed(engine::KeyCode::S));
  RunSeconds(1);
  EXPECT_FALSE(director->isReachForegroundStartPoint);
  engine::Keyboard::Press(engine::KeyCode::S);
  RunFrames(1);
  engine::Keyboard::Release(engine::KeyCode::S);
  EXPECT_TRUE(director->isReachForegroundStartPoint);
  RunSeconds(3.2);  // fade out, 1 s, fade in
  EXPECT_TRUE(manager->isFinishedDirection);
  EXPECT_EQ(player->transform()->position(), engine::Vector3(0, 0, 0));
  EXPECT_FALSE(engine::Keyboard::IsClaimed(engine::KeyCode::S));
}

}  // namespace
