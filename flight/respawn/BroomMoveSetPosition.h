#pragma once
// A two-pose calibration of the player's flight posture: the player holds both grips for 3 s
// in a neutral pose, then for 3 s with the broom hand at the shown hand point; the measured
// distance becomes the flight model's full-range distance and the player is released.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class MagicBroomMove;
class PlayerStatus;

class BroomMoveSetPosition : public engine::Component {
 public:
  static constexpr float kHoldTime = 3.0f;
  static constexpr float kHandPointReach = 0.1f;

  engine::Vector3 neutralPosition_Head{};
  engine::Vector3 neutralPosition_LeftHand{};
  engine::Vector3 neutralPosition_RightHand{};
  engine::Vector3 flightPosition_Head{};
  engine::Vector3 flightPosition_Hand{};
  float flightPoseDistance = 0.0f;
  // Designers' settings.
  engine::Vector3 offset{};
  engine::Ref<engine::GameObject> handPositionPoint_Left;
  engine::Ref<engine::GameObject> handPositionPoint_Right;

  bool isNeutralPositionSet = false;
  bool isFlightPositionSet = false;
  float timeCounter = 0.0f;
  bool isFirstVibration = false;
  bool isSecondVibration = false;
  bool isThirdVibration = false;

  engine::Ref<MagicBroomMove> magicBroomMove;
  engine::Ref<PlayerStatus> playerStatus;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

 private:
  // The 1 s and 2 s ticks of a hold; true once the hold has passed 3 s.
  bool CountHold(float dt);
  engine::GameObject* BroomHandPoint() const;
};
