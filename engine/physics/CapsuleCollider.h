#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one of the object's axes (`direction` 0 = x, 1 = y, 2 = z). `height` is the
// full length including both caps; it never gets shorter than the diameter. The radius
// scales by the larger of the two other axes, the height by the capsule's own axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  void Fields(Archive& archive) override;
  physics_detail::WorldShape WorldShape() const override;
};

}  // namespace engine
