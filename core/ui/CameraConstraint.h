#pragma once
// A panel that follows the main camera: its position eases towards the camera with a
// critically damped spring, its rotation towards the camera's view direction.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

class CameraConstraint : public engine::Component {
 public:
  engine::Ref<engine::Transform> mainCamera;
  float smoothTimePosition = 0.3f;
  float smoothEaseRotation = 0.75f;
  engine::Vector3 velocity;

  // The critically damped smoothing of one step (velocity carried between calls).
  static engine::Vector3 SmoothDamp(engine::Vector3 current, engine::Vector3 target, engine::Vector3& velocity,
                                    float smoothTime, float deltaTime);

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
