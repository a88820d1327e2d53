#pragma once
// Small helpers for talk-scene scripts and tools: colliders, fading materials, angles and
// shuffling.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Talk {

class CommonProcessing {
 public:
  // Switches on the object's box collider, else its mesh collider, else its capsule collider;
  // an object with none is left alone.
  static void ToEnableCollider(engine::GameObject* obj);
  // Gives the object's own material the transparent fade set-up.
  static void ChangeMaterialToFadeMode(engine::GameObject* obj);
  // Degrees between the self object's forward and the direction to the target, negative
  // when the target lies to the left.
  static float TargetAngle(engine::GameObject* self, engine::GameObject* target);
  // Degrees between the x axis and the vector, negative when it turns to the left of it.
  static float ConvertVectorToAngle(engine::Vector3 v);
  // Swaps each element with one drawn from itself to the end (the shared generator).
  static void ListShuffle(std::vector<engine::GameObject*>& list);
};

}  // namespace Talk
