#pragma once
// A homing trial: "Cube1" closes in on "Sphere1" along the direction it had at the start, each
// frame by the distance left times the frame time, so ever more slowly.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class TestSuckToTargetPosition : public engine::Component {
 public:
  engine::Ref<engine::Transform> cube, sphere;
  engine::Vector3 direction{};

  void Start() override;
  void Update() override;
};
