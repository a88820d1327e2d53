#pragma once
// A single-player stage for tests, without a scene change: the core managers the race reaches
// through GameInstance (a game manager that never changes scenes, the input state, the save,
// the pointers), a player rig with its camera switch and main camera, and a small master
// scene and map from tests/assets/scenes. A test picks the child scene id, loads the two
// documents and runs the set-up routine itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioClipEnums.h"
#include "core/audio/AudioContainer.h"
#include "core/audio/AudioManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/vr/VRRuntime.h"
#include "flight/camera/CameraSwitch.h"
#include "race/scene/RaceBattleLayer.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace race_test {

// A driven component that counts its steps.
class ProbeDriven : public engine::Component, public SingleRaceUpdateObject {
 public:
  int steps = 0;
  void RaceSceneUpdate() override { ++steps; }
};

// The battle layer as the race sees it, recording what it is told.
class FakeBattleLayer : public engine::Component, public SingleRaceUpdateObject, public RaceBattleLayer {
 public:
  std::vector<std::string> calls;
  int normalKills = 0;
  int rareKills = 0;
  engine::Ref<engine::GameObject> huntUI;
  engine::Ref<engine::GameObject> pacer;

  void RaceSceneUpdate() override {}
  void SetNPCBulletParameter(float speed, float size) override {
    calls.push_back(engine::Format("bullets {0} {1}", speed, size));
  }
  void Init(SingleRaceSceneManager::SingleRaceType type, SingleRacePartner*) override {
    calls.push_back("init " + engine::EnumName(type));
  }
  void GameStart() override { calls.push_back("start"); }
  void GameEnd() override { calls.push_back("end"); }
  void PlayerWarpStart() override { calls.push_back("warp start"); }
  void PlayerWarpEnd() override { calls.push_back("warp end"); }
  int NumOfKillForNormalGhost() const override { return normalKills; }
  int NumOfKillForSeekerGhost() const override { return rareKills; }
  engine::GameObject* HuntUIObject() const override { return huntUI.get(); }
  engine::Component* GetNPCBulletManager() const override { return nullptr; }
  engine::GameObject* GhostPacerObject() const override { return pacer.get(); }
};

class RaceSceneFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameInstance::Clear();
    engine::VRRuntime::Reset();
    engine::Time::SetTimeScale(1.0f);
    SingleRaceSceneManager::isFromLumethCupPartnerSelect = false;

    core = engine::GameObject::Create("Core");
    core->SetActive(false);  // nothing here steps itself: the test is the frame
    gm = core->AddComponent<GameManager>();
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US;
    input = core->AddComponent<InputManager>();
    save = core->AddComponent<SaveDataManager>();
    save->Init();
    GameInstance::SetForTest(gm);
    GameInstance::SetForTest(input);
    GameInstance::SetForTest(save);

    rig = engine::GameObject::Create("PlayerRig");
    auto* space = engine::GameObject::Create("TrackingSpace", rig->transform());
    auto* head = engine::GameObject::Create("CenterEyeAnchor", space->transform());
    head->SetTag("MainCamera");
    mainCamera = head->AddComponent<engine::Camera>();
    // The switch is not bound to the head camera here, so that the far clip the race sets
    // stays readable (bound, the switch's own clip planes follow it).
    cameraSwitch = rig->AddComponent<CameraSwitch>();
    gm->PlayerObject = rig;

    auto* pointerObject = engine::GameObject::Create(UIRaycastManager::dominantHandObjectName, space->transform());
    pointer = pointerObject->AddComponent<UIRaycaster>();
    pointer->targetRaycastType = UIRaycaster::RaycastType::DominantHand;
    pointer->laserObject = engine::GameObject::Create("Laser", pointerObject->transform());
    pointer->hitPointObject = engine::GameObject::Create("HitPoint", pointerObject->transform());
    pointers = std::make_unique<UIRaycastManager>();
    pointers->DominantHandRaycaster = pointer;
    GameInstance::SetForTest(pointers.get());
  }

  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    SingleRaceSceneManager::isFromLumethCupPartnerSelect = false;
    GameInstance::Clear();
    EngineFixture::TearDown();
  }

  // An audio manager that is never stepped, with a music source, four ambient sources, the
  // in-game container (clips by their ids) and a child-scene container of the given clips.
  void AttachAudio(const std::vector<std::string>& childClips) {
    auto* managerHolder = engine::GameObject::Create("AudioManagerHolder");
    managerHolder->SetActive(false);
    audio = managerHolder->AddComponent<AudioManager>();
    auto* holder = engine::GameObject::Create("AudioSources");  // active, so that the sources play
    audio->BGM_AudioSource = engine::GameObject::Create("BGM_AudioSource", holder->transform())->AddComponent<engine::AudioSource>();
    for (int i = 0; i < 4; ++i)
      audio->Ambient_AudioSourceArray.emplace_back(
          engine::GameObject::Create("Ambient_AudioSource_" + std::to_string(i), holder->transform())
              ->AddComponent<engine::AudioSource>());
    auto master = std::make_shared<AudioContainer>();
    for (const auto& m : engine::EnumMembers<MS_InGame_AC_Enum>())
      master->audioDataList.push_back(
          {std::make_shared<engine::AudioClip>(std::string(m.name), 10.0f), std::string(m.name), static_cast<int>(m.value)});
    audio->masterSceneAudioContainer = master;
    auto child = std::make_shared<AudioContainer>();
    for (size_t i = 0; i < childClips.size(); ++i)
      child->audioDataList.push_back(
          {std::make_shared<engine::AudioClip>(childClips[i], 60.0f), childClips[i], static_cast<int>(i)});
    audio->childSceneAudioContainer = child;
    GameInstance::SetForTest(audio);
  }
  engine::AudioSource* AmbientPlaying(const std::string& clip) const {
    for (auto& s : audio->Ambient_AudioSourceArray)
      if (s && s->clip() && s->clip()->name() == clip && s->isPlaying()) return s.get();
    return nullptr;
  }
  std::string MusicClip() const {
    return audio->BGM_AudioSource->clip() ? audio->BGM_AudioSource->clip()->name() : std::string();
  }

  // Loads the fixture master scene and a map document, with the child scene id the set-up
  // reads, and finds the manager. The set-up itself is left to the test (SetUpStage).
  void LoadStage(SC_SceneType child, const std::string& mapDocument = "RaceFixture_Map") {
    gm->currentChildSceneType = child;
    ASSERT_NE(engine::SceneManager::LoadScene("RaceFixture_Master"), nullptr);
    ASSERT_NE(engine::SceneManager::LoadScene(mapDocument), nullptr);
    engine::GameObject* go = engine::GameObject::Find("PF_SingleRaceSceneManager");
    ASSERT_NE(go, nullptr);
    manager = go->GetComponent<SingleRaceSceneManager>();
    ASSERT_NE(manager, nullptr);
    battle = engine::GameObject::Find("PF_SinglePlayBattleManager")->AddComponent<FakeBattleLayer>();
    battle->huntUI = engine::GameObject::Find("HuntUI");
  }

  void SetUpStage(SC_SceneType child, const std::string& mapDocument = "RaceFixture_Map") {
    LoadStage(child, mapDocument);
    if (HasFatalFailure()) return;
    engine::Task<> init = manager->SceneInit();
    ASSERT_TRUE(init.IsDone()) << "the set-up routine completes in its first step";
    ASSERT_FALSE(init.Failed());
  }

  // One frame with the menu button going down in it.
  void PressMenu() {
    input->menuButtonDown = true;
    RunFrames(1);
    input->menuButtonDown = false;
  }

  engine::GameObject* core = nullptr;
  GameManager* gm = nullptr;
  InputManager* input = nullptr;
  SaveDataManager* save = nullptr;
  AudioManager* audio = nullptr;
  engine::GameObject* rig = nullptr;
  engine::Camera* mainCamera = nullptr;
  CameraSwitch* cameraSwitch = nullptr;
  UIRaycaster* pointer = nullptr;
  std::unique_ptr<UIRaycastManager> pointers;
  SingleRaceSceneManager* manager = nullptr;
  FakeBattleLayer* battle = nullptr;
};

}  // namespace race_test
