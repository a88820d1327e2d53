#pragma once
// Scenery that rises with the player's height: at its start position while the player is at
// or below minPlayerHight, raised by the whole offsetVec3 at or above maxPlayerHight, and in
// proportion between the two.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

class ObjectFloatByPlayerY : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Vector3 baseVec3;
  engine::Vector3 offsetVec3{0, 1, 0};
  float maxPlayerHight = 150;
  float minPlayerHight = 40;
  float nowHight = 0;

  // The position for a player height.
  engine::Vector3 PositionFor(float height) const;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
