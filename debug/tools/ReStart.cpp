/*
 * Remembers the active scene's name at start and, on the key or button, restarts by one of two
 * ways. With a game manager the scene flow reloads its current master and child scene; without one
 * the remembered scene is loaded by name.
 */
#include "debug/tools/ReStart.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(ReStart)

void ReStart::Fields(engine::Archive& ar) { ar("inputManager", inputManager); }

void ReStart::Start() {
  // A reference that is already set is kept. If none is found either, the R key still works and
  // only the controller button drops out.
  if (!inputManager) inputManager = engine::Ref<InputManager>(GameInstance::InputManager().get());
  if (engine::Scene* active = engine::SceneManager::GetActiveScene()) loadScene = active->name();
}

void ReStart::Update() {
  if (!engine::Application::IsDebugBuild()) return;
  const bool button = inputManager && inputManager->leftHandButtonTwoDown;
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::R) || button) Restart();
}

void ReStart::Restart() {
  // Unloading every scene would take the instance scene and the core with it.
  if (GameManager* gm = GameInstance::GameManager()) {
    const auto& list = engine::SceneManager::BuildList();
    const int index = engine::ToInt(gm->currentMasterSceneType);
    // The scene type serves as an index into the build list, for the log line alone. One outside
    // the list, such as 12 in a list of 12, falls back to the enum's name, and the reload goes
    // ahead in both cases.
    const std::string name = index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                                                   : engine::EnumName(gm->currentMasterSceneType);
    engine::Debug::Log("ReStart: " + name + " again");
    gm->MasterSceneLoad(gm->currentMasterSceneType, gm->currentChildSceneType, true);
    return;
  }
  // Start leaves the name empty when there was no active scene, and then there is nothing to load.
  if (loadScene.empty()) {
    engine::Debug::LogError("ReStart: no scene was active when this one started");
    return;
  }
  engine::Debug::Log("ReStart: " + loadScene + " again");
  engine::SceneManager::LoadSceneSingleAsync(loadScene);
}
