#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box along the object's own axes; `size` is scaled by the lossy scale.
class BoxCollider : public Collider {
 public:
  ColliderField<Vector3> size{this, Vector3{1, 1, 1}};

  void Fields(Archive& archive) override;
  physics_detail::WorldShape WorldShape() const override;
};

}  // namespace engine
