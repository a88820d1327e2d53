/*
 * Loads and checks the capsule's fields and builds its world shape as a radius around a segment
 * between two points.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::Fields(Archive& ar) {
  Collider::Fields(ar);
  ar("radius", radius);
  ar("height", height);
  ar("direction", direction);
  if (ar.reading() && (direction < 0 || direction > 2)) {
    Debug::LogError("CapsuleCollider.direction: " + std::to_string(direction) + " is no axis (0, 1 or 2); using 1");
    direction = 1;
  }
}

physics_detail::WorldShape CapsuleCollider::WorldShape() const {
  physics_detail::WorldShape s;
  s.kind = physics_detail::ShapeKind::Capsule;
  const Transform* t = transform();
  Vector3 scale = t->lossyScale();
  // Checked again here because a direction assigned in code does not pass through Fields.
  int axis = (direction >= 0 && direction <= 2) ? direction : 1;
  // The two other axes, wrapping round: axis 1 gives 2 and 0.
  int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
  float r = std::fabs(radius) * std::max(std::fabs(scale[o1]), std::fabs(scale[o2]));
  // Never below the radius, so the segment cannot turn inside out. Unscaled, height 2 and radius
  // 0.5 put the ends 0.5 from the centre; height 0.8 leaves a sphere.
  float half = std::max(std::fabs(height * scale[axis]) * 0.5f, r);
  Vector3 localAxis{};
  localAxis[axis] = 1.0f;
  s.rotation = t->rotation();
  Vector3 worldAxis = s.rotation * localAxis;
  s.center = t->TransformPoint(center);
  s.radius = r;
  s.p0 = s.center - worldAxis * (half - r);
  s.p1 = s.center + worldAxis * (half - r);
  return s;
}

}  // namespace engine
