#pragma once
// Base of the mascot controllers other than the room's (the stage map's mascot on the hand).
#include "engine/Component.h"

class BaseQuibController : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};
