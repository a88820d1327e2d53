#pragma once
// Keeps this object's forward axis pointed at the main camera.
#include "engine/Component.h"
#include "engine/Transform.h"

class LookAtPlayerCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> mainCamera;
  void Start() override;
  void Update() override;
};
