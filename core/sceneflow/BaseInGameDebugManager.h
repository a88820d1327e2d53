#pragma once
// What start-up needs of the debug console's manager: Init, called last.
#include "engine/Component.h"

class BaseInGameDebugManager : public engine::Component {
 public:
  virtual void Init() = 0;
};
