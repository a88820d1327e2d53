#pragma once
// A spherical-placement trial: each frame a new copy of "PointSphere" stands at a random point
// 5 units from "CenterCube", up to 60 degrees off the cube's forward direction each way.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class TestSphericalPoint : public engine::Component {
 public:
  static constexpr float kRadius = 5.0f;
  static constexpr float kMaxAngle = 60.0f;

  engine::Ref<engine::Transform> center;
  engine::Ref<engine::GameObject> point;

  void Start() override;
  void Update() override;

  // The point at polar angle a1 and azimuth a2 (degrees) on a sphere of radius r:
  // (r sin a1 cos a2, r sin a1 sin a2, r cos a1).
  static engine::Vector3 GetPosition(float a1, float a2, float r);
  // Where a copy stands for the drawn angles: the Euler angles (vertical, horizontal, 0) turn
  // the forward direction, the centre's rotation turns that, and it lies kRadius out.
  static engine::Vector3 PointAround(const engine::Transform& center, float vertical, float horizontal);
};
