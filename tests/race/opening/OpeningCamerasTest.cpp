// The opening of fixed shots: a fade between shots, the hand-over after the last one (held as
// long as the one before), the rig put at the player's start and the direction finished.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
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
}

}  // namespace
