/*
 * Turns its object towards the cached anchor; a frame that finds the reference empty goes to the
 * lookup, so turning starts on a later one.
 */
#include "core/ui/JustCameraLookAtService.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(JustCameraLookAtService)

void JustCameraLookAtService::Update() {
  if (engine::GameObject* anchor = cameraAnchor.get()) {
    transform()->LookAt(anchor->transform()->position(), engine::Vector3::up());
    return;
  }
  cameraAnchor = engine::GameObject::Find("RightEyeAnchor");
}
