/*
 * Copies the target's pose, shifted by the offset, in LateUpdate, after the frame's ordinary
 * updates. Init supplies the target and switches everything on; until then LateUpdate leaves the
 * camera where it is.
 */
#include "debug/TrackingCamera.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(TrackingCamera)

void TrackingCamera::Fields(engine::Archive& ar) { ar("offset", offset); }

void TrackingCamera::Init(engine::GameObject* targetObject) {
  target = targetObject;
  gameObject()->SetActive(true);
  SetEnabled(true);
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) camera = gameObject()->AddComponent<engine::Camera>();
  camera->SetEnabled(true);
  // Drawn over the main camera.
  camera->depth = 1.0f;
  // Placed at once, so the camera does not start from its old position.
  LateUpdate();
}

void TrackingCamera::LateUpdate() {
  if (!target) return;
  engine::Transform* t = target->transform();
  transform()->SetPosition(t->TransformPoint(offset));
  transform()->SetRotation(t->rotation());
}
