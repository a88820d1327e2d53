#pragma once
// Base of pressable controls (sliders, pads): where and whether the control is pressed.
#include "engine/Component.h"
#include "engine/Math.h"

class BaseControl : public engine::Component {
 public:
  bool Pressed = false;
  engine::Vector2 PressPosition;
  engine::Vector2 Offset;  // for the concrete controls

  virtual void Select(engine::Vector2 pressPosition) {
    Pressed = true;
    PressPosition = pressPosition;
  }
  virtual void Reset() {
    Pressed = false;
    PressPosition = engine::Vector2{};
  }
  virtual void Refresh() = 0;
};
