#pragma once
// What the input state needs of the controller reader, which lives with the player rig's
// code (flight/input/OculusTouchInputGetter): the vibration requests and their two enums.
// The reader derives from this, so `OculusTouchInputGetter::HapticHand` names these enums.
#include "engine/Component.h"
#include "engine/Enum.h"

#define INPUT_HAPTIC_HAND_MEMBERS(X) X(Right, 0) X(Left, 1) X(Both, 2) X(Dominant, 3) X(NonDominant, 4)
#define INPUT_SHOT_HAPTIC_PRESET_MEMBERS(X) X(Max, 0) X(High, 1) X(Mid, 2) X(Low, 3)

class BaseInputGetter : public engine::Component {
 public:
  // The target of a vibration request.
  ENGINE_ENUM_IN_CLASS(HapticHand, int, INPUT_HAPTIC_HAND_MEMBERS)
  // The strength of a pulse: 1.0, 0.75, 0.5, 0.2.
  ENGINE_ENUM_IN_CLASS(ShotHapticPreset, int, INPUT_SHOT_HAPTIC_PRESET_MEMBERS)

  // A level vibration at power/255 that lasts while it keeps being requested. Power is
  // clamped to 0..255.
  virtual void ControllerHapticTimeSet(HapticHand hand, int power, float time) = 0;
  // One pulse of the preset's strength lasting `time` seconds.
  virtual void ControllerHapticOneShot(HapticHand hand, ShotHapticPreset preset, float time) = 0;
};

ENGINE_ENUM_TABLE(BaseInputGetter::HapticHand, INPUT_HAPTIC_HAND_MEMBERS)
ENGINE_ENUM_TABLE(BaseInputGetter::ShotHapticPreset, INPUT_SHOT_HAPTIC_PRESET_MEMBERS)
