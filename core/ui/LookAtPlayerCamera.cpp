/*
 * Turns its object towards the main camera on each Update; the camera is looked up once, in Start,
 * and without one the rotation is left alone.
 */
#include "core/ui/LookAtPlayerCamera.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(LookAtPlayerCamera)

void LookAtPlayerCamera::Start() {
  if (engine::Camera* camera = engine::Camera::main()) mainCamera = camera->transform();
}

void LookAtPlayerCamera::Update() {
  if (engine::Transform* camera = mainCamera.get()) transform()->LookAt(camera->position());
}
