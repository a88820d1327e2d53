#pragma once
// A direction trial: each frame logs the vertical and horizontal angles at which "Enemy" is
// seen from this object, and the word for that direction when there is one.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class TestObjectSearch : public engine::Component {
 public:
  engine::Ref<engine::Transform> player, enemy;

  void Start() override;
  void Update() override;

  // The enemy's pitch as seen from `self` (negative above), in (-270, 90].
  static float VerticalAngle(const engine::Transform& self, engine::Vector3 enemy);
  // The angle from `self`'s forward direction to the enemy raised or lowered to `self`'s height,
  // negative to the left.
  static float HorizontalAngle(const engine::Transform& self, engine::Vector3 enemy);
  // "方向：前", "方向：後", "方向：上", "方向：下", "方向：右", "方向：左", or "" (first match).
  static std::string DirectionWord(float vertical, float horizontal);
};
