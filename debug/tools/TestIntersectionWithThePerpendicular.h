#pragma once
// A geometry trial: each frame "SphereH" stands on the foot of the perpendicular from
// "CylinderP" to the line through "CubeA" and "CubeB".
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class TestIntersectionWithThePerpendicular : public engine::Component {
 public:
  engine::Ref<engine::Transform> a, b, p, h;

  void Start() override;
  void Update() override;
  // The foot of the perpendicular from p to the line through a and b (a when they coincide).
  static engine::Vector3 Foot(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p);
};
