/*
 * Checks the headset's product name once at start and enables the reader if it contains "Quest" or
 * "Rift"; with other names, an empty one included, it is disabled.
 */
#include "flight/rig/ControllerInputSwitcher.h"

#include "engine/Registry.h"
#include "engine/vr/VRRuntime.h"

void ControllerInputSwitcher::Start() {
  oculusTouchInputGetter = GetComponent<BaseInputGetter>();
  detectedHMD = engine::VRRuntime::ProductName();
  const bool reads = detectedHMD.find("Quest") != std::string::npos || detectedHMD.find("Rift") != std::string::npos;
  if (oculusTouchInputGetter) oculusTouchInputGetter->SetEnabled(reads);
}

ENGINE_REGISTER_COMPONENT(ControllerInputSwitcher)
