#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box along the object's own axes; `size` is scaled by the lossy scale.
class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

  void Fields(Archive& archive) override;
  physics_detail::WorldShape WorldShape() const override;
};

}  // namespace engine
