#pragma once
// The flight model's arithmetic, apart from the component so that each rule can be checked
// on its own: the speed factor in both acceleration modes, the turning input of the roll
// modes, the turn classification that drives the animations and the yaw correction after a
// warp. MagicBroomMove calls these from its step.
#include "engine/Math.h"
#include "flight/move/BroomFlightTypes.h"

struct BroomFlightRules {
  // Fixed values of the flight model (not designers' settings).
  static constexpr float dashVelocityDeceleration = 0.99f;
  static constexpr float flightStartTime = 3.5f;
  static constexpr float quibAlartCoolTime = 5.0f;
  static constexpr float forcedStopGain = 10.0f;
  static constexpr float straightAngleBand = 5.0f;
  static constexpr float horizontalAnimationRange = 50.0f;
  static constexpr float verticalAnimationRange = 20.0f;
  static constexpr float animationLevelDecay = 0.8f;
  static constexpr float broomVibrationScale = 0.4f;
  static constexpr float chargeDelay = 2.0f;

  // An angle in degrees folded to (-180, 180].
  static float Fold180(float degrees);

  // ---- Speed factor ----------------------------------------------------------------------
  // One step of the TIME factor with T seconds to full speed: past T the counter is held at T
  // and the factor is 1; a negative counter becomes 0 and the factor keeps its value;
  // otherwise factor = counter / T. Then the counter grows by the frame time. A T that is not
  // positive (broken data) counts as instant full speed.
  static void TimeFactorStep(float accelerationCoef, float deltaTime, float& counter, float& speedCoef);
  // The DISTANCE factor: 1 at the head, 0 at `defaultDistance` (squared metres) and below 0
  // beyond it.
  static float DistanceFactor(float sqrDistance, float defaultDistance);
  // While slowed by a course-out the factor is held at `cap` and the counter at T x cap.
  static void CourseOutCap(bool slowed, float cap, float accelerationCoef, float& counter, float& speedCoef);
  // The TIME counter that matches a body speed (after a sudden slow-down).
  static float CounterForSpeed(float accelerationCoef, float nowSpeed, float speedCoefficient);
  static bool SpeedDropped(float nowSpeed, float preSpeed) { return preSpeed - nowSpeed > 0.01f; }
  // km/h from the distance moved in one frame; a frame time of 0 keeps the previous value.
  static float SpeedPerHour(float distance, float deltaTime, float previous);
  // Broom-hand vibration while flying: truncate(factor x 255 x 0.4), 0 to 102.
  static int VibrationStrength(float speedCoef);

  // ---- Roll (HEAD_TO_HAND with PointFromHeadToHand) --------------------------------------
  struct Range {
    float min = 0.0f;  // dead zone
    float max = 1.0f;  // full-scale value
  };
  struct RollSettings {
    BroomRollMode mode = BroomRollMode::ControllerRotation_Y;
    float defaultYawCoef = 0.0f;
    Range controllerRotationY, controllerRotationZ, controllerPosition, controllerRotationZAndHeadRotationZ,
        headPosition, controllerPositionAndHeadRotationZ, headRotationZ;
    float controllerRollCoef = 0.0f;
    float headRollCoef = 0.0f;
  };
  struct RollInput {
    float broomLocalYaw = 0.0f;  // broom object's local Y angle, folded
    float handZ = 0.0f;          // broom hand's local Z angle, folded
    float dummyHandX = 0.0f;     // dummy hand's local x
    float headX = 0.0f;          // head's local x
    float headZ = 0.0f;          // head's local Z angle, folded
  };
  struct RollResult {
    bool known = false;    // a roll mode this table knows
    bool turning = false;  // outside the dead zone
    float yaw = 0.0f;      // degrees about the player's up axis this step
    float p = 0.0f;        // the input as used
    Range range;           // the input's range
    // Debug indicator: its parent's local x and the cube's colour.
    float indicatorX = 0.0f;
    engine::Color indicatorColor = engine::Color::white();
  };
  static RollResult Roll(const RollSettings& settings, const RollInput& input);

  // ---- Turn classification ---------------------------------------------------------------
  struct TurnState {
    BroomMovingStateHorizontal horizontal = BroomMovingStateHorizontal::STRAIGHT;
    BroomMovingStateVartical vertical = BroomMovingStateVartical::STRAIGHT;
    float leftAndRightRotationAnimationLevel = 0.0f;
    float risingAndDescendingAnimationLevel = 0.0f;
    float horizontalAngle = 0.0f;
    float verticalAngle = 0.0f;
  };
  // v the body velocity, m the move vector. A zero move vector keeps the states and lets
  // both levels fade by 0.8.
  static TurnState ClassifyTurn(engine::Vector3 velocity, engine::Vector3 moveVector, const TurnState& previous);

  // ---- Yaw correction after a warp -------------------------------------------------------
  struct WarpYaw {
    float broomYaw = 0.0f;          // b as read (folded)
    float correction = 0.0f;        // b after the limits, folded
    float newLocalYaw = 0.0f;       // the player's local yaw to set
    float totalWarpedAngle = 0.0f;  // T afterwards
  };
  // b the broom's local yaw, T the warped total, N the angle that needs a correction, L the
  // correction limit, `currentLocalYaw` the player's local yaw after facing the exit.
  static WarpYaw CorrectWarpYaw(float broomLocalYaw, float currentLocalYaw, float totalWarpedAngle,
                                float needCorrectionAngle, float correctionAngleLimit);
};
