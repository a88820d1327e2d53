#pragma once
// On a battle player's collider: reports the attacks and item boxes it touches.
#include "engine/Component.h"
#include "engine/Object.h"

class PlayerSyncController;

class PlayerColliderScript : public engine::Component {
 public:
  engine::Ref<PlayerSyncController> playerSyncController;
  void Fields(engine::Archive& ar) override;
  void OnTriggerEnter(engine::Collider& other) override;
};
