#pragma once
// Switches the controller reader on its object on only for the headset models it reads.
#include <string>

#include "core/state/BaseInputGetter.h"
#include "engine/Component.h"
#include "engine/Object.h"

class ControllerInputSwitcher : public engine::Component {
 public:
  engine::Ref<BaseInputGetter> oculusTouchInputGetter;
  std::string detectedHMD;

  void Start() override;
};
