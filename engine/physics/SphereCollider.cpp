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
  s.kind = physics_detail::ShapeKind::Sphere;
  const Transform* t = transform();
  s.center = t->TransformPoint(center);
  s.rotation = t->rotation();
  s.radius = std::fabs(radius) * MaxAbs(t->lossyScale());
  return s;
}

}  // namespace engine
