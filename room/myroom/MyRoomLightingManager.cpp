/*
 * Maps each lighting type to its scene and reloads the room with that scene. In development builds
 * a key steps through the types in order, starting from the serialised field.
 */
#include "room/myroom/MyRoomLightingManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

SC_SceneType MyRoomLightingManager::SceneOf(LightingType type) {
  switch (type) {
    case LightingType::Morning: return SC_SceneType::SC_MyRoom_LIGHTING_01_Morning;
    case LightingType::Noon: return SC_SceneType::SC_MyRoom_LIGHTING_02_Noon;
    case LightingType::Sunset: return SC_SceneType::SC_MyRoom_LIGHTING_03_Sunset;
    case LightingType::Night: return SC_SceneType::SC_MyRoom_LIGHTING_04_Night;
    default: return SC_SceneType::None;
  }
}

void MyRoomLightingManager::ChangeLighting(LightingType type) {
  const SC_SceneType scene = SceneOf(type);
  // Count and unknown values map to None and stop here, so they cause no reload.
  if (scene == SC_SceneType::None) return;
  if (GameManager* gm = GameInstance::GameManager()) gm->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, scene, true);
}

void MyRoomLightingManager::ResetLighting() {
  for (auto& l : lights)
    if (l) l->gameObject()->SetActive(false);
  // This writes to the shared material, so other renderers that use the same material go dark as
  // well.
  if (auto m = lampLightMaterial()) m->SetFloat(SelfLitIntensityProperty, 0);
}

void MyRoomLightingManager::Start() {
  if (engine::Application::IsDebugBuild()) debugKey_ = engine::Keyboard::Claim(engine::KeyCode::N);
}

void MyRoomLightingManager::Update() {
  if (!engine::Application::IsDebugBuild() || !engine::Keyboard::GetKeyDown(engine::KeyCode::N)) return;
  const int count = static_cast<int>(LightingType::Count);
  // The remainder wraps the last type to the first: Night is 3, and (3 + 1) % 4 gives 0, Morning.
  // Count must therefore stay last and equal to the number of real types.
  currentLightingType = static_cast<LightingType>((static_cast<int>(currentLightingType) + 1) % count);
  ChangeLighting(currentLightingType);
}

ENGINE_REGISTER_COMPONENT(MyRoomLightingManager)
