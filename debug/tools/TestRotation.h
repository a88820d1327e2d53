#pragma once
// A rotation trial: at start logs the direction from "Cube1" to "Sphere1" and puts the sphere
// 10 units from the cube along it; then the cube turns 1 degree a frame about its own x axis.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class TestRotation : public engine::Component {
 public:
  static constexpr float kDistance = 10.0f;
  engine::Ref<engine::Transform> cube, sphere;

  void Start() override;
  void Update() override;
};
