#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its world radius is `radius` times the largest axis of the lossy scale.
class SphereCollider : public Collider {
 public:
  ColliderField<float> radius{this, 0.5f};

  void Fields(Archive& archive) override;
  physics_detail::WorldShape WorldShape() const override;
  Bounds RebuildWorldShape(physics_detail::WorldShape& shape) const override;
};

}  // namespace engine
