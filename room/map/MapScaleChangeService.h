#pragma once
// Lets the player grow and shrink the map with the thumb stick, by 1% of its authored size a
// step, between half and one and a half times that size.
#include "engine/Component.h"
#include "engine/Math.h"

class MapScaleChangeService : public engine::Component {
 public:
  static constexpr float MinFactor = 0.5f;
  static constexpr float MaxFactor = 1.5f;
  static constexpr float StepFactor = 0.01f;

  engine::Vector3 DefaultScale() const { return defaultScale; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vector3 defaultScale{1, 1, 1};
  bool awake_ = false;
};
