/*
 * Start finds the centre and the object to copy; each Update then draws two angles, turns them
 * into a point around the centre and sets a fresh copy there. The angles are relative to the
 * centre's own rotation, so the region turns with it.
 */
#include "debug/tools/TestSphericalPoint.h"

#include <cmath>

#include "debug/tools/TestSceneObjects.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(TestSphericalPoint)

using engine::Quaternion;
using engine::Vector3;

Vector3 TestSphericalPoint::GetPosition(float a1, float a2, float r) {
  const float p = a1 * engine::Mathf::Deg2Rad, q = a2 * engine::Mathf::Deg2Rad;
  return {r * std::sin(p) * std::cos(q), r * std::sin(p) * std::sin(q), r * std::cos(p)};
}

Vector3 TestSphericalPoint::PointAround(const engine::Transform& c, float vertical, float horizontal) {
  const Vector3 direction = Quaternion::Euler(vertical, horizontal, 0) * Vector3::forward();
  // The product runs from left to right: the direction is turned first, then scaled. Angles (0, 0)
  // give the point 5 units straight ahead of the centre.
  return c.position() + c.rotation() * direction * kRadius;
}

void TestSphericalPoint::Start() {
  const auto found = testscene::FindPartners("TestSphericalPoint", {"CenterCube", "PointSphere"});
  if (found.empty()) return;
  center = found[0]->transform();
  point = found[1];
}

void TestSphericalPoint::Update() {
  if (!center || !point) return;
  const float vertical = engine::Random::Range(-kMaxAngle, kMaxAngle);
  const float horizontal = engine::Random::Range(-kMaxAngle, kMaxAngle);
  const Vector3 at = PointAround(*center, vertical, horizontal);
  engine::GameObject* copy = engine::Instantiate(point.get());
  // The copy is turned by its offset from the centre read as Euler angles, as the trial does.
  copy->transform()->SetPositionAndRotation(at, Quaternion::Euler(at - center->position()));
}
