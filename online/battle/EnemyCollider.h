#pragma once
// On a ghost's trigger collider: passes every attack object that enters to the ghost.
#include "engine/Component.h"
#include "engine/Object.h"

class EnemySyncController;

class EnemyCollider : public engine::Component {
 public:
  engine::Ref<EnemySyncController> enemySyncController;
  void Fields(engine::Archive& ar) override;
  void OnTriggerEnter(engine::Collider& other) override;
  // A dead ghost is hidden until it returns: a shot flies on through where it was.
  bool StopsShots() const;
};
