/*
 * Start records the object's resting position and finds the player by tag; Update then places the
 * object from the player's current height, and without a player it stays put.
 */
#include "flight/worldfx/ObjectFloatByPlayerY.h"

#include "engine/Registry.h"
#include "engine/Transform.h"

using namespace engine;

Vector3 ObjectFloatByPlayerY::PositionFor(float h) const {
  if (h >= maxPlayerHight) return baseVec3 + offsetVec3;
  if (h <= minPlayerHight) return baseVec3;
  // With the defaults, a height of 95 gives (95 - 40) / (150 - 40) = 0.5, half the offset. Equal
  // limits never get here to divide by zero.
  return baseVec3 + offsetVec3 * ((h - minPlayerHight) / (maxPlayerHight - minPlayerHight));
}

void ObjectFloatByPlayerY::Start() {
  player = GameObject::FindWithTag("Player");
  baseVec3 = transform()->position();
}

void ObjectFloatByPlayerY::Update() {
  GameObject* p = player.get();
  if (!p) return;
  nowHight = p->transform()->position().y;
  transform()->SetPosition(PositionFor(nowHight));
}

void ObjectFloatByPlayerY::Fields(Archive& ar) {
  ar("offsetVec3", offsetVec3);
  ar("maxPlayerHight", maxPlayerHight);
  ar("minPlayerHight", minPlayerHight);
}

ENGINE_REGISTER_COMPONENT(ObjectFloatByPlayerY)
