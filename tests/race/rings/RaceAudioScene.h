#pragma once
// A small race scene for the ring, course-out and voice tests: a game manager that never
// changes scenes, a save, the audio manager with the shipped in-game clip container, the
// input state with its controller reader on the simulated headset (which keeps every
// vibration), the flight status on "PF_FlightStatusManager", and a player object tagged
// "Player" that the tests move by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioContainer.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/vr/VRRuntime.h"
#include "flight/status/FlightStatusManager.h"
#include "support/EngineFixture.h"

namespace race_test {

class RaceAudioScene : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameInstance::Clear();
    engine::VRRuntime::Reset();
    engine::SceneManager::CreateScene("MS_SinglePlayer_Gameplay_ja_JP", 1);
    core = engine::GameObject::Create("Core");
    core->SetActive(false);  // only its scene ids are read
    gm = core->AddComponent<GameManager>();
    gm->currentMasterSceneType = ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP;
    gm->currentHMDDevice = HMDDeivceType::OculusQuest2;
    GameInstance::SetForTest(gm);
    save = core->AddComponent<SaveDataManager>();
    save->Init();
    GameInstance::SetForTest(save);
    am = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    am->masterSceneAudioContainer = AudioContainer::Load("Audio/MS_InGame_AC_ja_JP");
    ASSERT_TRUE(am->masterSceneAudioContainer);
    GameInstance::SetForTest(am);
    input = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    GameInstance::SetForTest(input);
    input->Init();
    fsm = engine::GameObject::Create(FlightStatusManager::kObjectName)->AddComponent<FlightStatusManager>();
    player = engine::GameObject::Create("Player");
    player->SetTag("Player");
  }
  void TearDown() override {
    GameInstance::Clear();
    engine::VRRuntime::Reset();
    engine::Time::SetTimeScale(1.0f);
    EngineFixture::TearDown();
  }

  // The effects asked for since the last call, as clip names, and the queue emptied.
  std::vector<std::string> TakeEffects() {
    std::vector<std::string> out;
    for (const auto& se : am->seQueue) out.push_back(ClipName(se.id));
    am->seQueue.clear();
    return out;
  }
  std::string ClipName(int id) const {
    const AudioContainer* c = am->masterSceneAudioContainer.get();
    return id >= 0 && id < c->Count() ? c->audioDataList[static_cast<size_t>(id)].audioName : "?";
  }

  engine::GameObject* core = nullptr;
  GameManager* gm = nullptr;
  SaveDataManager* save = nullptr;
  AudioManager* am = nullptr;
  InputManager* input = nullptr;
  FlightStatusManager* fsm = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace race_test
