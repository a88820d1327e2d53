#pragma once
// The player's broom flight model. Sits on the gameplay scene's object tagged "Player" with
// PlayerStatus and a rigid body, and moves the body as a velocity servo: each step it builds
// a target velocity (the move vector) from the broom's forward, the player's speed
// coefficient and a speed factor between 0 and 1, and pushes the body towards it with a
// force proportional to the difference. The broom hand (the non-dominant hand) holds the
// broom: its grip and trigger accelerate and brake, its rotation aims the broom.
//
// One step per frame, at the end of the frame: in the single-player stage the race scene
// calls RaceSceneUpdate from its late list (RaceSceneUpdateAtPause while paused); in every
// other master scene the component steps itself. After every step the persistent player rig
// follows the body, so the head and hands travel with the broom.
#include <string>

#include "core/types/SingleRaceUpdateObject.h"
#include "core/util/FloatRange.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reactive.h"
#include "engine/render/Material.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "flight/move/BroomFlightRules.h"
#include "flight/move/BroomFlightTypes.h"
#include "flight/move/BroomTrailEffect.h"
#include "flight/move/FlightLookup.h"
#include "flight/move/RaceVoicePlayer.h"
#include "flight/move/RaceWarpReceiver.h"
#include "flight/move/StartDashJudge.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine
class GameManager;
class InputManager;
class PlayerStatus;
class FlightStatusManager;
class DealMagicEffectManager;

class MagicBroomMove : public engine::Component, public SingleRaceUpdateObject {
 public:
  using MOVEMENT_MODE = BroomMovementMode;
  using ACCELERATION = BroomAccelerationMode;
  using BroomBehavior = BroomBehaviorKind;
  using RollMode = BroomRollMode;
  using MovingStateHorizontal = BroomMovingStateHorizontal;
  using MovingStateVartical = BroomMovingStateVartical;

  static constexpr float dashVelocityDeceleration = BroomFlightRules::dashVelocityDeceleration;
  static constexpr float flightStartTime = BroomFlightRules::flightStartTime;
  static constexpr float quibAlartCoolTime = BroomFlightRules::quibAlartCoolTime;
  static constexpr const char* kTiltHeadVoice = "VOD_1PRace_TiltHead_Quib";
  static constexpr const char* kBrakeSound = "SE_1PRace_Brake";

  // ---- Designers' settings ---------------------------------------------------------------
  MOVEMENT_MODE MagicBroomMovementMode = MOVEMENT_MODE::POINT;
  ACCELERATION ACCELERATION_MODE = ACCELERATION::DISTANCE;
  BroomBehavior broomBehavior = BroomBehavior::NonDominantFollow;
  RollMode rollMode = RollMode::ControllerRotation_Y;
  float defaultYawCoef = 0.0f;
  FloatRange ControllerRotation_Y_Sensitivity;
  FloatRange ControllerRotation_Z_Sensitivity;
  FloatRange ControllerPosition_Sensitivity;
  FloatRange ControllerRotation_Z_and_HeadRotation_Z_Sensitivity;
  FloatRange HeadPosition_Sensitivity;
  FloatRange ControllerPositon_and_HeadRotation_Z_Sensitivity;
  FloatRange HeadRotation_z_Senditivity;
  float controllerRollCoef = 0.0f;
  float headRollCoef = 0.0f;
  float brakeCoef = 0.99f;
  float moveSpeedConf = 0.0f;
  float dashTimer = 0.0f;
  float starDashTimer = 0.0f;
  float maxSpeed = 0.0f;
  engine::Ref<engine::Transform> broomObject;
  engine::Vector3 broomPositionOffset{};
  float defaultDistance = 23.0f;
  float decelerationRateByCourceOut = 0.0f;
  float needCorrectionAngle = 0.0f;
  float correctionANgleLimit = 0.0f;
  float totalWarpedAngle = 0.0f;
  // The partner's trail (a component that is a BroomTrailEffect).
  engine::Ref<engine::Component> partnerTrailController;
  engine::Ref<engine::GameObject> cubeObject;

  // ---- State -----------------------------------------------------------------------------
  engine::Vector3 moveVector{};
  float speedCoef = 0.0f;
  float accelerationTimeCnter = 0.0f;
  float totalMovementCoef = 0.0f;
  float moveForceMultiplier = 1.0f;
  float speedPerHour = 0.0f;
  float nowSpeed = 0.0f;
  float preSpeed = 0.0f;
  float conpareDistanceHand_Head = 0.0f;
  bool isStart = false;
  bool isCharged = false;
  bool isBroomPositionSet = false;
  float flightStartTimeCnter = 0.0f;
  float firstDistance = 0.0f;
  engine::Quaternion startVectole{};
  float startHeadHight = 1.2f;
  bool isStartDashJug = false;
  float stayTimeSinceStart = 0.0f;
  bool isBrakeSEPlayed = false;
  bool isDash = false;
  float dashTimeCnt = 0.0f;
  float dashTurnCoef = 0.0f;
  bool isStarDash = false;
  bool isWarp = false;
  bool isPause = false;
  bool isTutorial = false;
  bool isFreeFlight = false;
  bool isRaceStart = false;
  bool isRaceFinish = false;
  bool isSingleRace = false;
  bool isSlowDownByCourceOut = false;
  float rotationSensitivityPoint = 0.0f;
  float headRotationZPoint = 0.0f;
  FloatRange turningSensitivity;
  MovingStateHorizontal movingStateHorizontal = MovingStateHorizontal::STRAIGHT;
  MovingStateVartical movingStateVartical = MovingStateVartical::STRAIGHT;
  float leftAndRightRotationAnimationLevel = 0.0f;
  float risingAndDescendingAnimationLevel = 0.0f;
  float smoothedZ = 0.0f;
  // Whether warps correct the player's yaw towards the broom (switched on at start).
  bool isYawCorrection = false;

  // ---- Operations ------------------------------------------------------------------------
  // The flight step.
  void RaceSceneUpdate() override;
  // Only moves the rig to the body's pose (the race scene's step while paused).
  void RaceSceneUpdateAtPause();
  // The head's local height is below startHeadHight.
  bool GetCanStartHeadPosition() const;
  // Half speed: the factor 0.5 and the counter at half the time to full speed.
  void DashInit();
  // The warp at speed to the exit object (the race's pass-point warp).
  void WarpInSingleRace_HighSpeed(engine::GameObject* exit);
  // The same warp without the race manager's look-up and without resetting the factor.
  void WarpInSingleRace(engine::GameObject* exit);
  // A plain warp to a pose, pushed off with an impulse at the end.
  void Warp(engine::Quaternion rotation, engine::Vector3 position);
  // The headset handlers.
  void movePause();
  void moveUnPause();
  engine::Vector3 GetMoveVector() const { return moveVector; }
  engine::Vector3 GetBroomPositionOffset() const { return broomPositionOffset; }
  void Dash(float turnCoef);
  // The older charge routine; nothing in the game calls it.
  void BroomPosirionSet();

  // Peers (found at start; public so that the race and tests can read them).
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<PlayerStatus> playerStatus;
  engine::Ref<FlightStatusManager> flightStatusManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  InterfaceRef<RaceVoicePlayer> inGameVoiceManager;
  InterfaceRef<StartDashJudge> singleRaceStartManager;
  engine::Ref<engine::GameObject> dummyPlayer;
  engine::Ref<engine::GameObject> dummyHand;

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  // The player's coefficients (slot 0) with safe values when no status manager exists.
  float SpeedCoefficient() const;
  float AccelerationCoefficient() const;
  float HandlingCoefficient() const;

  engine::Transform* HeadTransform() const;
  engine::Vector3 HeadPosition() const;
  engine::Vector3 BroomHandPosition() const;
  engine::Quaternion BroomHandWorldRotation() const;
  engine::Quaternion BroomHandLocalRotation() const;
  void MoveRigToBody();

  void StepPoint();
  void StepHeadToHand();
  void StepAccele();
  void BroomPositionWait();
  void BroomPlacement(bool withRoll);
  void RollStep();
  void CalculateAccelation();
  void CalculateMoveVector();
  void StopForce();
  void SteeringForce();
  // Dash handling of HEAD_TO_HAND and ACCELE.
  void DashHandling();
  void PlayBrakeSound();
  void SetMovingState();
  // Debug builds, free flight: W/S, D/A and E/Q fly the player along its own axes.
  void DebugKeyMove(float dt);
  void PauseFlight(const char* logWhenStopped);
  void ResumeFlight(const char* logWhenStarted);
  void OrientationReset(engine::GameObject* exit, float speed);
  void TurnBroomTowardsHand(float t);
  void FollowBroomHand(float t);

  engine::Task<> EndOfFrameLoop(int generation);
  engine::Task<> WarpHighSpeedRoutine(engine::Ref<engine::GameObject> exit, float speed,
                                      InterfaceRef<RaceWarpReceiver> race);
  engine::Task<> WarpRoutine(engine::Ref<engine::GameObject> exit, float speed);
  engine::Task<> PlainWarpRoutine(engine::Quaternion rotation, engine::Vector3 position);

  bool started_ = false;
  // Disabling a component keeps its routines: each enable starts a loop that ends when a newer
  // one has started, so the body is stepped once per frame.
  int loopGeneration_ = 0;
  engine::Vector3 prePosition_{};
  engine::Vector3 startPosition_{};
  engine::Ref<engine::Transform> player_;
  engine::MaterialPtr cubeMaterial_;
  engine::CompositeSubscription headsetHandlers_;
  engine::TweenPtr chargeCall_;
  BroomFlightRules::TurnState turnState_;
  // The older charge routine's state.
  float chargePower_ = 0.0f;
  float chargeTimeCnter_ = 0.0f;
  bool isCharging_ = false;
  bool warnedCoefficients_ = false;
};
