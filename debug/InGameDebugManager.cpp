/*
 * Init marks the manager initialized even when there is no main camera.
 */
#include "debug/InGameDebugManager.h"

#include "engine/Registry.h"
#include "engine/render/Camera.h"

void InGameDebugManager::Init() {
  if (auto* cam = engine::Camera::main()) mainCameraObject = cam->gameObject();
  initialized = true;
}

ENGINE_REGISTER_COMPONENT(InGameDebugManager)
