/*
 * Computes a point on a circle around the target, moves there and turns towards the target. Init
 * sets the target and makes the camera ready; LateUpdate then repeats the placement each frame
 * and, in development builds, lets keys change the orbit settings that the next placement uses.
 */
#include "debug/tools/TrackingCamera.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(TrackingCamera)

void TrackingCamera::Fields(engine::Archive& ar) {
  ar("rollAngle", rollAngle);
  ar("rollRadius", rollRadius);
  ar("differencePositionY", differencePositionY);
  ar("zoomRate", zoomRate);
  ar("rotateRate", rotateRate);
}

void TrackingCamera::Init(engine::GameObject* targetObject) {
  target = targetObject;
  gameObject()->SetActive(true);
  SetEnabled(true);
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) camera = gameObject()->AddComponent<engine::Camera>();
  camera->SetEnabled(true);
  // Drawn over the main camera.
  camera->depth = 1.0f;
  // Places the camera at once, so it does not wait for the next LateUpdate at its old position.
  LateUpdate();
}

engine::Vector3 TrackingCamera::OrbitPosition() const {
  const float a = rollAngle * engine::Mathf::Deg2Rad;
  // At 45 degrees, radius 10 and height 0 the offset is about (7.07, 0, 7.07). Without a target
  // the orbit is around the world's origin.
  const engine::Vector3 around{std::cos(a) * rollRadius, differencePositionY, std::sin(a) * rollRadius};
  return (target ? target->transform()->position() : engine::Vector3::zero()) + around;
}

void TrackingCamera::LateUpdate() {
  if (!target) return;
  const engine::Vector3 position = OrbitPosition();
  transform()->SetPosition(position);
  const engine::Vector3 look = target->transform()->position() - position;
  // With radius and height both zero the camera sits on the target and has no direction to look
  // in, so it keeps its rotation.
  if (look.sqrMagnitude() > 0.0f) transform()->SetRotation(engine::Quaternion::LookRotation(look));

  if (!engine::Application::IsDebugBuild()) return;
  using engine::KeyCode;
  using engine::Keyboard;
  const float dt = engine::Time::deltaTime();
  // Scaled by frame time, so the speed does not depend on the frame rate: a rate of 15 gives 1350
  // degrees a second.
  if (Keyboard::GetKey(KeyCode::RightArrow)) rollAngle += rotateRate * 90.0f * dt;
  if (Keyboard::GetKey(KeyCode::LeftArrow)) rollAngle -= rotateRate * 90.0f * dt;
  if (Keyboard::GetKey(KeyCode::Q)) differencePositionY += rotateRate * 5.0f * dt;
  if (Keyboard::GetKey(KeyCode::A)) differencePositionY -= rotateRate * 5.0f * dt;
  if (Keyboard::GetKey(KeyCode::UpArrow)) rollRadius -= zoomRate * 5.0f * dt;
  if (Keyboard::GetKey(KeyCode::DownArrow)) rollRadius += zoomRate * 5.0f * dt;
}
