/*
 * Turns on a map's objects during loading, raises its start events, and handles the music and wind
 * of the tutorial maps.
 */
#include "race/scene/SingleRaceMapManager.h"

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMapManager)

namespace {
// Relies on SC_Tutorial_00 to SC_Tutorial_04 standing together in the enum; a value placed between
// them would count as a tutorial map.
bool IsTutorialMap(SC_SceneType scene) {
  const int v = static_cast<int>(scene);
  return v >= static_cast<int>(SC_SceneType::SC_Tutorial_00) && v <= static_cast<int>(SC_SceneType::SC_Tutorial_04);
}
SC_SceneType CurrentChildScene() {
  GameManager* gm = GameInstance::GameManager();
  return gm ? gm->currentChildSceneType : SC_SceneType::None;
}
}  // namespace

void SingleRaceMapManager::Fields(engine::Archive& ar) {
  LoadingObjectControl.Fields(ar);
  ar("BGMFileName", BGMFileName);
  OnSceneStart.Fields(ar, "OnSceneStart");
}

engine::Task<> SingleRaceMapManager::SceneInit() { co_await LoadingObjectControl.EnabaleSceneObjectsAsync(); }

void SingleRaceMapManager::SceneStart() {
  OnSceneStart.Invoke("SingleRaceMapManager.OnSceneStart");
  if (!IsTutorialMap(CurrentChildScene())) return;
  if (AudioManager* audio = GameInstance::AudioManager()) audio->PlayBGM(AudioContainerType::Scene, BGMFileName, 0.5f, 1.0f);
}

void SingleRaceMapManager::Dispose() {
  // Asks the game manager which map is current, so that must still name this map while it is
  // disposed.
  if (CurrentChildScene() != SC_SceneType::SC_Tutorial_00) return;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->StopAmbient(AudioContainerType::MasterScene, kTutorialWindAmbient);
}
