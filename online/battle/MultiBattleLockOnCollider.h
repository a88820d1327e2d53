#pragma once
// The lock-on area before the head: keeps the parents of the colliders that entered it.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class MultiBattleLockOnCollider : public engine::Component {
 public:
  static constexpr size_t kHitLimit = 256;
  std::vector<engine::Ref<engine::GameObject>> hitObjectList;
  void OnTriggerEnter(engine::Collider& other) override;
};
