#pragma once
// Base of the physics shapes attached to game objects. A collider takes part in queries and
// triggers while it is enabled and its object is active. Its shape follows the object's
// transform: position, rotation and lossy scale (skew from rotated, non-uniformly scaled
// parents is ignored).
//
// Solid colliders only block rays and casts: bodies pass through each other, nothing pushes
// them apart and no collision callbacks are raised (the game steers its bodies by velocity).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/detail/Geometry.h"

namespace engine {

class Rigidbody;
struct RaycastHit;
struct Ray;

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTriggerEnter / Stay / Exit) and is not solid; rays see it
  // as the query's trigger setting says.
  bool isTrigger = false;
  // Centre of the shape in the object's local space.
  Vector3 center{};

  // The rigid body the collider moves with: the nearest one on its object or a parent
  // (nullptr when there is none, or it is disabled or inactive).
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned box around the shape.
  Bounds bounds() const;
  // The point of the shape nearest to `position` (the position itself when inside).
  Vector3 ClosestPoint(Vector3 position) const;
  // A ray against this collider alone (ignores layers and the trigger setting).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void Fields(Archive& archive) override;
  void OnEnable() override;
  void OnDisable() override;

  // Engine internals: the shape in world space.
  virtual physics_detail::WorldShape WorldShape() const = 0;

 protected:
  // The largest absolute component of the lossy scale.
  static float MaxAbs(Vector3 v);
};

}  // namespace engine
