#pragma once
// The shipped timed hunt scene on its own, without the game's start-up: a head camera and
// the shared input state (no controller reader, so tests set the hands and buttons in it
// directly), the wand placed at the right hand, and the scene document loaded. Start() runs
// the manager's set-up and start as the scene change does.
#include <string>

#include "battle/timedhunt/SinglePlayHuntAutoAimBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntHomingBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntLockOnMarkerManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

namespace battle_test {

class TimedHuntFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameInstance::Clear();
    engine::Time::SetTimeScale(1.0f);
    auto* core = engine::GameObject::Create("Core");
    input = core->AddComponent<InputManager>();
    input->dominantHand = InputManager::DominantHand::Right;
    GameInstance::SetForTest(input);
    head = engine::GameObject::Create("CenterEyeAnchor");
    head->SetTag("MainCamera");
    head->transform()->SetPosition({0, 1.5f, 0});
    head->AddComponent<engine::Camera>();
    input->cameraTransform = head->transform();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    GameInstance::Clear();
  }

  // Loads the scene; before Start, tests may change its objects.
  void Load() {
    scene = engine::SceneManager::LoadScene("MS_TimedHunt");
    ASSERT_NE(scene, nullptr);
    hunt = engine::FindObjectOfType<SinglePlayHuntManager>();
    ASSERT_NE(hunt, nullptr);
    ghosts = engine::FindObjectOfType<SinglePlayHuntGhostManager>();
    plain = engine::FindObjectOfType<SinglePlayHuntBulletManager>();
    markers = engine::FindObjectOfType<SinglePlayHuntLockOnMarkerManager>();
    homing = engine::FindObjectOfType<SinglePlayHuntHomingBulletManager>();
    autoAim = engine::FindObjectOfType<SinglePlayHuntAutoAimBulletManager>();
    wand = engine::GameObject::Find("SM_Wand");
    wand->transform()->SetPosition({0.2f, 1.1f, 0.3f});
  }
  void Start() {
    RunFrames(1);
    initTask = hunt->SceneInit();
    RunFrames(1);
    hunt->SceneStart();
  }
  // Through the countdown: ghosts and weapons run.
  void StartAndCountDown() {
    Start();
    RunSeconds(2.05);
  }
  void SetHand(engine::Vector3 local) { input->dominantLocalPosition = local; }

  InputManager* input = nullptr;
  engine::GameObject* head = nullptr;
  engine::Scene* scene = nullptr;
  SinglePlayHuntManager* hunt = nullptr;
  SinglePlayHuntGhostManager* ghosts = nullptr;
  SinglePlayHuntBulletManager* plain = nullptr;
  SinglePlayHuntLockOnMarkerManager* markers = nullptr;
  SinglePlayHuntHomingBulletManager* homing = nullptr;
  SinglePlayHuntAutoAimBulletManager* autoAim = nullptr;
  engine::GameObject* wand = nullptr;
  engine::Task<> initTask;
};

}  // namespace battle_test
