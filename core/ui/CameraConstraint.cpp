/*
 * Eases its object after a camera transform: position through SmoothDamp, which carries momentum
 * in velocity from frame to frame, and rotation through a fixed blend per Update. Start supplies
 * the main camera if none was assigned; without a camera, Update leaves the object where it is.
 */
#include "core/ui/CameraConstraint.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(CameraConstraint)

engine::Vector3 CameraConstraint::SmoothDamp(engine::Vector3 current, engine::Vector3 target, engine::Vector3& velocity,
                                             float smoothTime, float deltaTime) {
  if (deltaTime <= 0) return current;  // a paused frame moves nothing
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x). With smoothTime 0.3 and a 0.02 s frame, x is 0.133 and decay about
  // 0.875, so from rest 1 m away the first step covers about 8 mm.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const engine::Vector3 change = current - target;
  const engine::Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  engine::Vector3 output = target + (change + temp) * decay;
  // Never overshoot the target.
  if (engine::Vector3::Dot(target - current, output - target) > 0) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

void CameraConstraint::Start() {
  if (!mainCamera)
    if (engine::Camera* camera = engine::Camera::main()) mainCamera = camera->transform();
}

void CameraConstraint::Update() {
  engine::Transform* camera = mainCamera.get();
  if (!camera) return;
  engine::Transform* self = transform();
  self->SetPosition(SmoothDamp(self->position(), camera->position(), velocity, smoothTimePosition,
                               engine::Time::deltaTime()));
  engine::Quaternion look = engine::Quaternion::LookRotation(camera->forward(), engine::Vector3::up());
  // At 0.75 roughly a quarter of the turn is left after one Update; deltaTime plays no part.
  self->SetRotation(engine::Quaternion::Lerp(self->rotation(), look, smoothEaseRotation));
}

void CameraConstraint::Fields(engine::Archive& ar) {
  ar("mainCamera", mainCamera);
  ar("smoothTimePosition", smoothTimePosition);
  ar("smoothEaseRotation", smoothEaseRotation);
}
