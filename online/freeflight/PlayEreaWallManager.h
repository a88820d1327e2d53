#pragma once
// One trigger volume of the free-flight play area: tells the area's manager when the player
// leaves it (with where) and when the player comes back.
#include "engine/Component.h"
#include "engine/Object.h"

class PlayEreaManager;

class PlayEreaWallManager : public engine::Component {
 public:
  bool isPlayerEnter = false;
  engine::Ref<PlayEreaManager> playEreaManager;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
