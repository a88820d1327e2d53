#pragma once
// Turns the headset runtime's view of the two hand controllers into the shared input state
// and drives controller vibration. Added by InputManager::Init on the headset kinds with hand
// controllers; its frame step runs before every other component's.
//
// Vibration has two request kinds per hand: a level that stays on while it keeps being
// requested (it stops 0.2 s after the last request), and a timed pulse of a preset strength.
// A running pulse is never changed by a level request.
#include "core/state/BaseInputGetter.h"
#include "core/state/InputManager.h"
#include "engine/Object.h"
#include "engine/vr/VRRuntime.h"

class OculusTouchInputGetter : public BaseInputGetter {
 public:
  // Seconds without a level request after which a level vibration stops.
  static constexpr float kLevelBlankTime = 0.2f;

  static float PresetStrength(ShotHapticPreset preset, float fallback);

  int ExecutionOrder() const override { return -100000; }
  void Start() override;
  void Update() override;

  void ControllerHapticTimeSet(HapticHand handName, int power, float time) override;
  void ControllerHapticOneShot(HapticHand handName, ShotHapticPreset shotHaptic, float time) override;

  // Run-time state (read by tests).
  engine::Ref<InputManager> inputManager;
  bool isRHandVibrating = false;
  bool isLHandVibrating = false;
  float RHandBlankTimeCnt = 0;
  float LHandBlankTimeCnt = 0;
  bool isRHandOneShot = false;
  bool isLHandOneShot = false;
  float RHandOneShotTimeCnt = 0;
  float LHandOneShotTimeCnt = 0;
  float oneShotTime = 0;
  float frequency = 0;

 private:
  struct Targets {
    bool right = false;
    bool left = false;
  };
  Targets Resolve(HapticHand hand) const;
  void ReadControllers(InputManager& input);
  static void ReadController(InputManager::Group group, engine::VRHand hand, engine::GameObject* anchor);
  static void CopyGroup(InputManager::Group from, InputManager::Group to);
  static void ClearButtons(InputManager::Group group);
};
