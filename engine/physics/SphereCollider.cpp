/*
 * Turns a sphere collider into its world-space shape and bounds, and passes its radius to the
 * archive after the base class's fields. RebuildWorldShape does the work, and WorldShape is a
 * by-value wrapper around it.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/Archive.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::Fields(Archive& ar) {
  Collider::Fields(ar);
  ar("radius", radius);
}

physics_detail::WorldShape SphereCollider::WorldShape() const {
  physics_detail::WorldShape s;
  RebuildWorldShape(s);
  return s;
}

Bounds SphereCollider::RebuildWorldShape(physics_detail::WorldShape& s) const {
  // Only the fields a sphere has: the others keep their defaults.
  const Transform* t = transform();
  s.kind = physics_detail::ShapeKind::Sphere;
  s.center = t->TransformPoint(center);
  s.rotation = t->rotation();
  // Stays non-negative: radius -0.5 under scale (1, 3, 2) gives 1.5.
  s.radius = std::fabs(radius) * MaxAbs(t->lossyScale());
  return Bounds{s.center, Vector3{s.radius, s.radius, s.radius}};
}

}  // namespace engine
