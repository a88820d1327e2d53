/*
 * Initialisation finishes at once, and the start only logs the scene's name.
 */
#include "debug/tools/DevSceneManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

ENGINE_REGISTER_COMPONENT(DevSceneManager)

engine::Task<> DevSceneManager::SceneInit() { co_return; }

void DevSceneManager::SceneStart() {
  engine::Scene* scene = gameObject()->scene();
  // An object without a scene logs "?".
  engine::Debug::Log("DevSceneManager: " + (scene ? scene->name() : std::string("?")) + " is up");
}
