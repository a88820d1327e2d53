#pragma once
// The event system of the screen-space interface. It processes no input of its own (the
// world-space pointers do that) and steps aside when the debug console is present.
#include "engine/Component.h"

class CanvasEventSystem : public engine::Component {
 public:
  void Start() override;
  void Update() override {}
};
