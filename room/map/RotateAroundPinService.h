#pragma once
// The marker that orbits the focused pin: placed just above and beside the pin, it circles
// the pin's vertical axis.
#include "engine/Component.h"
#include "engine/Math.h"

class RotateAroundPinService : public engine::Component {
 public:
  static constexpr float FLOAT_DISTANCE = 0.26f;
  static constexpr float DegreesPerSecond = 100.0f;
  static constexpr engine::Vector3 ParkedTarget{-100, -100, -100};

  engine::Vector3 targetPosition = ParkedTarget;

  void changeSelectedPin(engine::Vector3 movedTargetPosition);

  void Awake() override { changeSelectedPin(ParkedTarget); }
  void Update() override;
};
