/*
 * Saves the box's size with the shared collider fields and builds its world shape from the
 * transform.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Fields(Archive& ar) {
  Collider::Fields(ar);
  ar("size", size);
}

physics_detail::WorldShape BoxCollider::WorldShape() const {
  physics_detail::WorldShape s;
  s.kind = physics_detail::ShapeKind::Box;
  const Transform* t = transform();
  Vector3 scaled = Vector3::Scale(size, t->lossyScale());
  s.center = t->TransformPoint(center);
  s.rotation = t->rotation();
  // A mirrored object has a negative scale, while half extents must stay positive: size 2 at scale
  // -3 gives 3.
  s.halfExtents = {std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f};
  return s;
}

}  // namespace engine
