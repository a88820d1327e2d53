#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one of the object's axes (`direction` 0 = x, 1 = y, 2 = z). `height` is the
// full length including both caps; it never gets shorter than the diameter. The radius
// scales by the larger of the two other axes, the height by the capsule's own axis.
class CapsuleCollider : public Collider {
 public:
  ColliderField<float> radius{this, 0.5f};
  ColliderField<float> height{this, 2.0f};
  ColliderField<int> direction{this, 1};

  void Fields(Archive& archive) override;
  physics_detail::WorldShape WorldShape() const override;
};

}  // namespace engine
