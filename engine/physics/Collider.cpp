/*
 * Ties a collider to the physics scene and answers direct questions about its shape. Bounds,
 * closest point and ray tests build the shape afresh from the transform, so they do not depend on
 * the cached one. Enabling registers the collider, and later moves only queue it for a rebuild.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The derived part is already gone here, so WorldShape can no longer be called.
Collider::~Collider() { Physics::UnregisterCollider(this, false); }

Rigidbody* Collider::attachedRigidbody() const { return Physics::AttachedBody(const_cast<Collider*>(this)); }

Bounds Collider::bounds() const { return physics_detail::ShapeBounds(WorldShape()); }

Vector3 Collider::ClosestPoint(Vector3 position) const {
  return physics_detail::ClosestPoint(WorldShape(), position);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  Vector3 dir = ray.direction.normalized();
  // Written as a negation so that a NaN distance is refused along with negative ones. On any miss
  // `hit` stays untouched.
  if (dir.sqrMagnitude() == 0.0f || !(maxDistance >= 0)) return false;
  physics_detail::RayResult r;
  if (!physics_detail::Raycast(WorldShape(), ray.origin, dir, maxDistance, r)) return false;
  hit.point = r.point;
  hit.normal = r.normal;
  hit.distance = r.distance;
  hit.collider = Ref<Collider>(const_cast<Collider*>(this));
  return true;
}

void Collider::Fields(Archive& ar) {
  ar("isTrigger", isTrigger);
  ar("center", center);
}

void Collider::OnEnable() { Physics::RegisterCollider(this); }
void Collider::OnDisable() { Physics::UnregisterCollider(this, true); }
void Collider::OnTransformChanged() {
  // Told on every move of the object (and of its parents): once queued, nothing more to say.
  if (proxy_.shapeQueue && !proxy_.queuedShape) {
    // The flag keeps the collider from being queued twice.
    proxy_.queuedShape = true;
    proxy_.shapeQueue->push_back(this);
  }
}
void Collider::OnHierarchyChanged() { Physics::BodyMayHaveChanged(this); }

Bounds Collider::RebuildWorldShape(physics_detail::WorldShape& shape) const {
  shape = WorldShape();
  return physics_detail::ShapeBounds(shape);
}

}  // namespace engine
