/*
 * Flies the player's body by forces, one step at the end of a frame. A step moves the rig to the
 * body, measures hand and head, lets the current movement mode turn the controls into speedCoef
 * and then moveVector, places the broom, and pushes the body's velocity towards moveVector. The
 * speed counter accelerationTimeCnter links the steps, and slow-downs, brakes, dashes and pauses
 * all rewrite it. Warps run as coroutines beside the steps and hold isWarp, which keeps steering
 * and broom rotation out of their way. Nothing moves until Start has set started_.
 */
#include "flight/move/MagicBroomMove.h"

#include <cmath>

#include "core/masterdata/ItemLot.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/types/EnumExtensions.h"
#include "core/util/RotationChange.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/vr/VRRuntime.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/move/FlightSound.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"

ENGINE_REGISTER_COMPONENT(MagicBroomMove)

using namespace engine;
using R = BroomFlightRules;

namespace {

// Relies on the tutorial scenes having consecutive enum values; a scene inserted between the two
// ends would count as tutorial too.
bool IsTutorialChildScene(SC_SceneType sc) {
  int v = static_cast<int>(sc);
  return v >= static_cast<int>(SC_SceneType::SC_Tutorial_00) && v <= static_cast<int>(SC_SceneType::SC_Tutorial_04);
}

R::Range ToRange(const FloatRange& r) { return R::Range{r.min, r.max}; }

FloatRange ToFloatRange(const R::Range& r) {
  FloatRange f;
  f.min = r.min;
  f.max = r.max;
  return f;
}

}  // namespace

// ---- Stored fields ----------------------------------------------------------------------

void MagicBroomMove::Fields(Archive& ar) {
  // The quoted names are storage keys, odd spellings included. Changing one cuts the field off
  // from data stored under the old key.
  ar("MagicBroomMovementMode", MagicBroomMovementMode);
  ar("ACCELERATION_MODE", ACCELERATION_MODE);
  ar("broomBehavior", broomBehavior);
  ar("rollMode", rollMode);
  ar("defaultYawCoef", defaultYawCoef);
  ar("ControllerRotation_Y_Sensitivity", ControllerRotation_Y_Sensitivity);
  ar("ControllerRotation_Z_Sensitivity", ControllerRotation_Z_Sensitivity);
  ar("ControllerPosition_Sensitivity", ControllerPosition_Sensitivity);
  ar("ControllerRotation_Z_and_HeadRotation_Z_Sensitivity", ControllerRotation_Z_and_HeadRotation_Z_Sensitivity);
  ar("HeadPosition_Sensitivity", HeadPosition_Sensitivity);
  ar("ControllerPositon_and_HeadRotation_Z_Sensitivity", ControllerPositon_and_HeadRotation_Z_Sensitivity);
  ar("HeadRotation_z_Senditivity", HeadRotation_z_Senditivity);
  ar("controllerRollCoef", controllerRollCoef);
  ar("headRollCoef", headRollCoef);
  ar("brakeCoef", brakeCoef);
  ar("moveSpeedConf", moveSpeedConf);
  ar("dashTimer", dashTimer);
  ar("starDashTimer", starDashTimer);
  ar("maxSpeed", maxSpeed);
  ar("broomObject", broomObject);
  ar("broomPositionOffset", broomPositionOffset);
  ar("defaultDistance", defaultDistance);
  ar("decelerationRateByCourceOut", decelerationRateByCourceOut);
  ar("needCorrectionAngle", needCorrectionAngle);
  ar("correctionANgleLimit", correctionANgleLimit);
  // Stored like a setting but also rewritten by OrientationReset, so the running total begins at
  // the stored value.
  ar("totalWarpedAngle", totalWarpedAngle);
  ar("partnerTrailController", partnerTrailController);
  ar("cubeObject", cubeObject);
}

// ---- Lifecycle --------------------------------------------------------------------------

void MagicBroomMove::Awake() {
  startPosition_ = transform()->position();
  GameManager* gm = GameInstance::GameManager();
  if (!gm) return;
  HMDDeivceType kind = gm->currentHMDDevice;
  // Headset events are wired up for these three device kinds only.
  if (kind == HMDDeivceType::OculusPC || kind == HMDDeivceType::OculusQuest || kind == HMDDeivceType::OculusQuest2) {
    // Removed when the component ends (the subscriptions are tied to it).
    Ref<MagicBroomMove> self(this);
    // The handler holds a Ref, so an event arriving after the component is gone does nothing.
    auto pause = [self] {
      if (self) self->movePause();
    };
    auto resume = [self] {
      if (self) self->moveUnPause();
    };
    // Taking the headset off and losing input focus both pause; either opposite event resumes.
    // movePause and moveUnPause ignore the call in a single race.
    headsetHandlers_.Add(VRRuntime::OnHMDUnmounted(pause).AddTo(*this));
    headsetHandlers_.Add(VRRuntime::OnInputFocusLost(pause).AddTo(*this));
    headsetHandlers_.Add(VRRuntime::OnHMDMounted(resume).AddTo(*this));
    headsetHandlers_.Add(VRRuntime::OnInputFocusAcquired(resume).AddTo(*this));
  }
}

// Each enabling starts a new loop under a new number. A loop left from an earlier enabling sees
// the mismatch at its next wake-up and ends, so two loops cannot both step the broom in a frame.
void MagicBroomMove::OnEnable() { StartRoutine(EndOfFrameLoop(++loopGeneration_)); }

void MagicBroomMove::OnDestroy() {
  headsetHandlers_.Dispose();
  if (chargeCall_) chargeCall_->Kill();
}

void MagicBroomMove::Start() {
  GameManager* gm = GameInstance::GameManager();
  playerStatus = GetComponent<PlayerStatus>();
  rb = GetComponent<Rigidbody>();
  if (!rb) Debug::LogError("MagicBroomMove: \"" + gameObject()->name() + "\" has no Rigidbody; the broom cannot fly");
  // Everything that moves or turns the body goes through player_, which is this object itself when
  // no separate player is known.
  player_ = (playerStatus && playerStatus->player) ? playerStatus->player->transform() : transform();
  isDash = false;
  isBroomPositionSet = false;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) startHeadHight = save->GetStartHeadHight();

  // The dummy hand sits under the dummy player so that RollStep can read the hand's sideways
  // offset as a plain local x.
  GameObject* dp = GameObject::Create("DummyPlayer", player_.get());
  dp->transform()->SetLocalPosition(Vector3::zero());
  dp->transform()->SetLocalRotation(Quaternion::identity());
  dummyPlayer = dp;
  GameObject* dh = GameObject::Create("DummyHand", dp->transform());
  dh->transform()->SetLocalPosition(Vector3::zero());
  dummyHand = dh;

  if (cubeObject)
    if (auto* r = cubeObject->GetComponentInChildren<Renderer>(true)) cubeMaterial_ = r->material();

  if (GameObject* fsm = GameObject::Find(FlightStatusManager::kObjectName))
    flightStatusManager = fsm->GetComponent<FlightStatusManager>();
  if (GameObject* dm = GameObject::Find("PF_DealMagicEffectManager"))
    dealMagicEffectManager = dm->GetComponent<DealMagicEffectManager>();

  SC_SceneType child = gm ? gm->currentChildSceneType : SC_SceneType::None;
  ISMS_SceneType master = gm ? gm->currentMasterSceneType : ISMS_SceneType::None;
  // In the tutorial the voice manager stays empty, which also silences the head-tilt reminder.
  if (IsTutorialChildScene(child)) isTutorial = true;
  else inGameVoiceManager = InterfaceOnObject<RaceVoicePlayer>("PF_InGameVoiceManager");
  if (EnumExtensions::Equals(master, ISMS_SceneType::MS_NetTestInGame_ja_JP, true)) {
    // Free flight begins with the forced stop set, so the step holds the body at rest until the
    // flag is cleared. There is no start manager here, and StepAccele skips the start-dash
    // judgement.
    isFreeFlight = true;
    if (playerStatus) playerStatus->isForcedStop = true;
  } else {
    singleRaceStartManager = InterfaceOnObject<StartDashJudge>("PF_SingleRaceStartManager");
  }
  isStartDashJug = false;
  isBrakeSEPlayed = false;
  isYawCorrection = true;
  Ref<MagicBroomMove> self(this);
  // Opens the countdown in BroomPositionWait, which does not advance before isCharged is set.
  chargeCall_ = Tweens::DelayedCall(R::chargeDelay, [self] {
    if (self) self->isCharged = true;
  });
  chargeCall_->SetLink(this);
  // Without this the first step would measure the distance from the field's initial value and
  // report a false speed.
  prePosition_ = player_->position();
  // Set last, because OnEnable starts the loop before Start has run and the step needs the
  // references found above.
  started_ = true;
}

// Waits for the end of each frame, so the step sees what that frame's updates have done.
Task<> MagicBroomMove::EndOfFrameLoop(int generation) {
  while (true) {
    co_await EndOfFrame{};
    if (generation != loopGeneration_) co_return;
    // Keeps waiting instead of ending, so the loop picks up again by itself once the component is
    // ready.
    if (!started_ || !isActiveAndEnabled()) continue;
    GameManager* gm = GameInstance::GameManager();
    ISMS_SceneType master = gm ? gm->currentMasterSceneType : ISMS_SceneType::None;
    // In the single-player gameplay scene this loop does not run the step.
    if (!EnumExtensions::Equals(master, ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, true)) RaceSceneUpdate();
  }
}

// ---- Peers and inputs -------------------------------------------------------------------

float MagicBroomMove::SpeedCoefficient() const {
  // Without a status manager the speed falls back to 0, so the wanted velocity stays zero, while
  // acceleration and handling fall back to a neutral 1.
  if (flightStatusManager) return flightStatusManager->conditionCoefMaxSpeed[0];
  return 0.0f;
}
float MagicBroomMove::AccelerationCoefficient() const {
  if (flightStatusManager) return flightStatusManager->conditionCoefAcceleration[0];
  return 1.0f;
}
float MagicBroomMove::HandlingCoefficient() const {
  if (flightStatusManager) return flightStatusManager->conditionCoefHandling[0];
  return 1.0f;
}

Transform* MagicBroomMove::HeadTransform() const {
  // The player's own head comes first and the input camera second; callers must cope with null.
  if (playerStatus && playerStatus->headTransform) return playerStatus->headTransform.get();
  if (InputManager* input = GameInstance::InputManager(); input && input->cameraTransform)
    return input->cameraTransform.get();
  return nullptr;
}

Vector3 MagicBroomMove::HeadPosition() const {
  Transform* head = HeadTransform();
  return head ? head->position() : transform()->position();
}

// The hand's pose is read from its anchor when there is one: the rig has just been moved to
// the body, and the cached world pose of the input state is a physics step behind it.
Vector3 MagicBroomMove::BroomHandPosition() const {
  InputManager* input = GameInstance::InputManager();
  // With no input the hand counts as being at the head, which makes the measured hand-to-head
  // distance 0.
  if (!input) return HeadPosition();
  if (input->nonDominantTrandform) return input->nonDominantTrandform->position();
  return input->nonDominantWorldPosition;
}

Quaternion MagicBroomMove::BroomHandWorldRotation() const {
  InputManager* input = GameInstance::InputManager();
  if (!input) return transform()->rotation();
  if (input->nonDominantTrandform) return input->nonDominantTrandform->rotation();
  return input->nonDominantWorldRotation;
}

Quaternion MagicBroomMove::BroomHandLocalRotation() const {
  InputManager* input = GameInstance::InputManager();
  // Identity means a hand Z of 0, so no roll input.
  if (!input) return Quaternion::identity();
  if (input->nonDominantTrandform) return input->nonDominantTrandform->localRotation();
  return input->nonDominantRotation;
}

// True while the head is lower than the saved starting height, that is, when the player leans
// down. There is no camera fallback here: without a known head the answer is false, and StepAccele
// cannot set off from a zero factor.
bool MagicBroomMove::GetCanStartHeadPosition() const {
  Transform* head = (playerStatus && playerStatus->headTransform) ? playerStatus->headTransform.get() : nullptr;
  if (!head) return false;
  return head->localPosition().y < startHeadHight;
}

// The body leads and the rig follows. This has to come before the head and hand are read, or their
// positions would belong to the body's previous place.
void MagicBroomMove::MoveRigToBody() {
  GameManager* gm = GameInstance::GameManager();
  if (!gm || !gm->PlayerObject || !player_) return;
  gm->PlayerObject->transform()->SetPositionAndRotation(player_->position(), player_->rotation());
}

// ---- The step ---------------------------------------------------------------------------

void MagicBroomMove::RaceSceneUpdateAtPause() { MoveRigToBody(); }

void MagicBroomMove::RaceSceneUpdate() {
  if (!started_ || !rb || !player_) return;
  const float dt = Time::deltaTime();
  const float speedC = SpeedCoefficient();
  const float accC = AccelerationCoefficient();
  // Warns once only, since the step would otherwise repeat the message every frame.
  if (!warnedCoefficients_ && (!flightStatusManager || !(speedC > 0.0f) || !(accC > 0.0f))) {
    warnedCoefficients_ = true;
    Debug::LogWarning(flightStatusManager
                          ? "MagicBroomMove: the player's speed or acceleration coefficient is not positive"
                          : "MagicBroomMove: no FlightStatusManager on \"PF_FlightStatusManager\"; the broom has no speed");
  }

  // 1. Speed bookkeeping: after a sudden slow-down the counter matches the slower speed.
  nowSpeed = rb->speed();
  // A drop of more than 0.01 since the last step counts. After a collision the broom therefore
  // accelerates from its real speed instead of jumping back to the factor it had before.
  if (R::SpeedDropped(nowSpeed, preSpeed)) accelerationTimeCnter = R::CounterForSpeed(accC, nowSpeed, speedC);
  // 2.
  MoveRigToBody();
  // 3.
  moveVector = Vector3::zero();
  // Measured from where the last step ended, so a warp shows up as a very high speed for one step.
  speedPerHour = R::SpeedPerHour(Vector3::Distance(prePosition_, player_->position()), dt, speedPerHour);
  // 4.
  conpareDistanceHand_Head = (HeadPosition() - BroomHandPosition()).sqrMagnitude();
  // 5. Head-tilt reminder until the start-dash judgement.
  const bool forced = playerStatus && playerStatus->isForcedStop;
  // The wait does not advance during a forced stop, and it restarts after each reminder, so the
  // voice repeats about every 5 s.
  if (!isStartDashJug && !forced && !isFreeFlight) {
    stayTimeSinceStart += dt;
    if (stayTimeSinceStart > quibAlartCoolTime) {
      stayTimeSinceStart = 0.0f;
      if (inGameVoiceManager) inGameVoiceManager->GeneralVoicePlay(kTiltHeadVoice);
    }
  }
  // 6.
  switch (MagicBroomMovementMode) {
    case MOVEMENT_MODE::POINT: StepPoint(); break;
    case MOVEMENT_MODE::HEAD_TO_HAND: StepHeadToHand(); break;
    case MOVEMENT_MODE::ACCELE: StepAccele(); break;
    case MOVEMENT_MODE::TWIST: break;  // no control: unpowered, the broom unplaced
  }
  // 7.
  prePosition_ = player_->position();
  // This is the speed read at the start of the step, so changes made by the step itself are first
  // compared in the next one.
  preSpeed = nowSpeed;
  // Holding the counter at zero makes flight after a stop or pause build up from standstill.
  if ((playerStatus && playerStatus->isForcedStop) || isPause) accelerationTimeCnter = 0.0f;
  // 8.
  SetMovingState();
  // 9.
  if (isFreeFlight && Application::IsDebugBuild()) DebugKeyMove(dt);
}

// Moves the object directly, past the forces. Opposite keys cancel out, and each axis adds 1 m/s,
// so W with D moves at about 1.41 m/s.
void MagicBroomMove::DebugKeyMove(float dt) {
  Transform* t = transform();
  auto axis = [](KeyCode plus, KeyCode minus) {
    return (Keyboard::GetKey(plus) ? 1.0f : 0.0f) - (Keyboard::GetKey(minus) ? 1.0f : 0.0f);
  };
  const Vector3 step = t->forward() * axis(KeyCode::W, KeyCode::S) + t->right() * axis(KeyCode::D, KeyCode::A) +
                       t->up() * axis(KeyCode::E, KeyCode::Q);
  if (step != Vector3::zero()) t->SetPosition(t->position() + step * dt);
}

// Flies while the grip is held and the trigger is up; any other combination brakes.
void MagicBroomMove::StepPoint() {
  if (!isBroomPositionSet) {
    BroomPositionWait();
    return;
  }
  InputManager* input = GameInstance::InputManager();
  const bool trigger = input && input->nonDominantTriggerPress;
  const bool grip = input && input->nonDominantGripPress;
  const float dt = Time::deltaTime();
  if (!trigger && grip) {
    // After the finish the factor is no longer recalculated, but the move vector still is, so the
    // broom keeps flying at the last factor.
    if (!isRaceFinish) CalculateAccelation();
    CalculateMoveVector();
  } else {
    // The move vector stays zero: the steering force brakes towards rest.
    speedCoef = 1.0f;
  }
  // Heard only on the frame the trigger goes down, and only when fast enough for a brake to be
  // noticeable.
  if (input && input->nonDominantTriggerDown && speedPerHour > 10.0f && isRaceStart) PlayBrakeSound();
  BroomPlacement(false);

  if (playerStatus && playerStatus->isForcedStop) {
    StopForce();
  } else if (isDash && !isStarDash) {
    dashTimeCnt += dt;
    // Once the dash time is over, speed above maxSpeed is bled off step by step with steering
    // still active; the dash ends at the first step that finds it at or below the limit.
    if (dashTimeCnt > dashTimer) {
      if (rb->speed() > maxSpeed) {
        rb->velocity *= dashVelocityDeceleration;
        SteeringForce();
      } else {
        isDash = false;
        dashTimeCnt = 0.0f;
      }
    } else {
      SteeringForce();
    }
  } else if (!isDash && !isStarDash) {
    // In the tutorial this mode applies no ordinary steering force.
    if (!isWarp && !isTutorial) SteeringForce();
  }
}

void MagicBroomMove::StepHeadToHand() {
  if (!isBroomPositionSet) {
    BroomPositionWait();
    return;
  }
  InputManager* input = GameInstance::InputManager();
  const bool trigger = input && input->nonDominantTriggerPress;
  const bool grip = input && input->nonDominantGripPress;
  const float dt = Time::deltaTime();
  // Either pressing the trigger or letting go of the grip brakes. Without an input manager both
  // read as false, which also counts as braking.
  const bool braking = trigger || !grip;
  if (!braking) {
    CalculateAccelation();
    CalculateMoveVector();
  } else {
    speedCoef = 1.0f;
  }
  if (isRaceStart && braking) {
    // A brake begins on the frame the trigger goes down or the grip is let go.
    const bool begins = input && (input->nonDominantTriggerDown || input->nonDominantGripUp);
    if (begins) PlayBrakeSound();
    moveVector *= brakeCoef;
  }
  if (braking) {
    // The counter runs down in real time but not below zero, so releasing the brake early resumes
    // from a reduced factor. While braking, speedCoef matters to SteeringForce only as zero or not
    // zero.
    accelerationTimeCnter = std::max(0.0f, accelerationTimeCnter - dt);
    speedCoef = accelerationTimeCnter;
  }
  // This is the mode that asks for the roll step, which turns the body itself.
  BroomPlacement(true);

  // The order is a priority: a forced stop beats a dash, and a dash beats steering. During a warp
  // no force is applied, so the velocity set by the warp routine is left alone.
  if (playerStatus && playerStatus->isForcedStop) StopForce();
  else if (isDash || isStarDash) DashHandling();
  else if (!isWarp) SteeringForce();
}

// Needs no grip: leaning down sets the broom off, and the trigger brakes.
void MagicBroomMove::StepAccele() {
  InputManager* input = GameInstance::InputManager();
  const bool trigger = input && input->nonDominantTriggerPress;
  const bool forced = playerStatus && playerStatus->isForcedStop;
  const float dt = Time::deltaTime();
  if (!trigger) {
    // The lean is needed only while the factor is 0; once moving, the head may come up again.
    if (speedCoef > 0.0f || GetCanStartHeadPosition()) {
      isBrakeSEPlayed = false;
      if (!isRaceFinish) CalculateAccelation();
      if (!isStartDashJug && !forced && !isTutorial && !isFreeFlight && !isPause) {
        // Set before the judgement is asked for, so the player gets one chance, whatever the
        // result.
        isStartDashJug = true;
        if (singleRaceStartManager && singleRaceStartManager->StartDashJud()) {
          if (dealMagicEffectManager)
            dealMagicEffectManager->UseMagic(static_cast<int>(ItemLot::ITEM::START_DASH), 0);
          DashInit();
        }
      }
    }
    // Called even when nothing accelerated: a factor of 0 returns at once and leaves the move
    // vector at zero.
    CalculateMoveVector();
  } else if (speedCoef > 0.0f) {
    // The flag limits the sound to once per brake; releasing the trigger while moving arms it
    // again.
    if (isRaceStart && !isBrakeSEPlayed) {
      PlayBrakeSound();
      isBrakeSEPlayed = true;
    }
    // Below 1 m/s the stronger stopping force ends the drift and the counter is cleared. Above
    // that the counter only runs down. It may pass below zero, which TimeFactorStep turns back
    // into 0 while keeping the factor.
    if (nowSpeed < 1.0f) {
      StopForce();
      accelerationTimeCnter = 0.0f;
    } else {
      accelerationTimeCnter -= dt;
    }
  }
  BroomPlacement(false);

  // A pause is treated like a forced stop in this mode.
  if (forced || isPause) StopForce();
  else if (isDash || isStarDash) DashHandling();
  else if (!isWarp && !isTutorial) SteeringForce();
}

void MagicBroomMove::BroomPositionWait() {
  InputManager* input = GameInstance::InputManager();
  // (a) The hand that holds its grip becomes the broom hand.
  if (input) {
    // The broom hand is the non-dominant one, so gripping with the left hand alone makes the right
    // hand dominant. With both grips held, or neither, the choice stays.
    if (input->dominantHand == InputManager::DominantHand::Left && !input->rightHandGripPress &&
        input->leftHandGripPress)
      input->dominantHand = InputManager::DominantHand::Right;
    else if (input->dominantHand == InputManager::DominantHand::Right && !input->leftHandGripPress &&
             input->rightHandGripPress)
      input->dominantHand = InputManager::DominantHand::Left;
  }
  // (b)
  if (isCharged) {
    flightStartTimeCnter += Time::deltaTime();
    // 3.5 - 1 means more than 2.5 s of waiting after the charge, or about 4.5 s from Start with
    // the 2 s charge delay.
    if (flightStartTimeCnter > flightStartTime - 1.0f) {
      isBroomPositionSet = true;
      firstDistance = defaultDistance;
      startVectole = player_->rotation();
    }
  }
  // (c)
  BroomPlacement(MagicBroomMovementMode == MOVEMENT_MODE::HEAD_TO_HAND);
}

// Here t is the share of the remaining turn made in one call: 1 reaches the hand's direction at
// once, 0.01 barely moves.
void MagicBroomMove::TurnBroomTowardsHand(float t) {
  if (!broomObject) return;
  Vector3 e = BroomHandWorldRotation().eulerAngles();
  // The hand's roll is dropped, so twisting the wrist does not tip the broom.
  Quaternion target = Quaternion::Euler(e.x, e.y, 0.0f);
  broomObject->SetRotation(Quaternion::Slerp(broomObject->rotation(), target, t));
}

void MagicBroomMove::BroomPlacement(bool withRoll) {
  if (!broomObject) return;
  // During a warp the rotation is frozen, because OrientationReset reads the broom's yaw to aim
  // the body. The position still follows the head.
  if (!isWarp) {
    if (broomBehavior == BroomBehavior::PointFromHeadToHand) {
      TurnBroomTowardsHand(HandlingCoefficient());
      if (withRoll) RollStep();
    } else {
      FollowBroomHand(HandlingCoefficient());
    }
  }
  broomObject->SetPosition(HeadPosition() + broomPositionOffset);
}

// The broom as the hand holds it: it turns with the broom hand, roll included, at the
// player's turning factor. Roll does not change its forward, so the flight follows the
// hand's pitch and yaw as with the other behaviour, without the roll step.
void MagicBroomMove::FollowBroomHand(float t) {
  broomObject->SetRotation(Quaternion::Slerp(broomObject->rotation(), BroomHandWorldRotation(), t));
}

void MagicBroomMove::RollStep() {
  // Where the dummy hand sits is ours to choose: the dummy player stands at the head, level
  // with the body, and the dummy hand at the broom hand, so its local x is the hand's
  // sideways offset from the head.
  if (dummyPlayer && dummyHand) {
    // The dummy player has to be in place before the hand, because the hand's local x is measured
    // against it.
    dummyPlayer->transform()->SetLocalPosition(player_->InverseTransformPoint(HeadPosition()));
    dummyPlayer->transform()->SetLocalRotation(Quaternion::identity());
    dummyHand->transform()->SetPosition(BroomHandPosition());
  }
  R::RollSettings s;
  s.mode = rollMode;
  s.defaultYawCoef = defaultYawCoef;
  s.controllerRotationY = ToRange(ControllerRotation_Y_Sensitivity);
  s.controllerRotationZ = ToRange(ControllerRotation_Z_Sensitivity);
  s.controllerPosition = ToRange(ControllerPosition_Sensitivity);
  s.controllerRotationZAndHeadRotationZ = ToRange(ControllerRotation_Z_and_HeadRotation_Z_Sensitivity);
  s.headPosition = ToRange(HeadPosition_Sensitivity);
  s.controllerPositionAndHeadRotationZ = ToRange(ControllerPositon_and_HeadRotation_Z_Sensitivity);
  s.headRotationZ = ToRange(HeadRotation_z_Senditivity);
  s.controllerRollCoef = controllerRollCoef;
  s.headRollCoef = headRollCoef;

  R::RollInput in;
  // Read after the broom has turned towards the hand in this step, so the yaw already includes
  // that turn.
  in.broomLocalYaw = R::Fold180(broomObject->localEulerAngles().y);
  in.handZ = RotationChange::RotationChange180(BroomHandLocalRotation()).z;
  // A missing hand or head reads as 0, the centre of the dead zone.
  in.dummyHandX = dummyHand ? dummyHand->transform()->localPosition().x : 0.0f;
  if (Transform* head = HeadTransform()) {
    in.headX = head->localPosition().x;
    in.headZ = RotationChange::RotationChange180(head->localRotation()).z;
  }
  headRotationZPoint = in.headZ;

  R::RollResult r = R::Roll(s, in);
  // The colour is set for an unknown mode too; everything after the next line is left as it was.
  if (cubeMaterial_) cubeMaterial_->SetColorMain(r.indicatorColor);
  if (!r.known) return;
  turningSensitivity = ToFloatRange(r.range);
  rotationSensitivityPoint = r.p;
  if (r.turning) player_->Rotate(Vector3::up(), r.yaw, Space::Self);
  // The indicator is shifted through the cube's parent, so a cube without one changes colour but
  // does not move.
  if (cubeObject)
    if (Transform* parent = cubeObject->transform()->parent()) {
      Vector3 lp = parent->localPosition();
      lp.x = r.indicatorX;
      parent->SetLocalPosition(lp);
    }
}

void MagicBroomMove::CalculateAccelation() {
  const float accC = AccelerationCoefficient();
  if (ACCELERATION_MODE == ACCELERATION::TIME)
    R::TimeFactorStep(accC, Time::deltaTime(), accelerationTimeCnter, speedCoef);
  else
    speedCoef = R::DistanceFactor(conpareDistanceHand_Head, defaultDistance);
  // Comes after both modes so that the course-out limit holds whichever of them produced the
  // factor.
  R::CourseOutCap(isSlowDownByCourceOut, decelerationRateByCourceOut, accC, accelerationTimeCnter, speedCoef);
}

void MagicBroomMove::CalculateMoveVector() {
  // Zero or less, as DISTANCE gives for a hand too far from the head, leaves the move vector at
  // the zero set at the start of the step, and steering then brakes.
  if (!(speedCoef > 0.0f)) return;
  // The upper limit also keeps the vibration strength below within its range.
  speedCoef = std::min(speedCoef, 1.0f);
  isStart = true;
  totalMovementCoef = SpeedCoefficient() * speedCoef;
  // The broom is placed later in the step, so the heading used here is the one from the previous
  // placement. A speed coefficient of 20 and a factor of 0.5 give a wanted velocity of 10 along
  // it.
  Vector3 forward = broomObject ? broomObject->forward() : player_->forward();
  moveVector = forward.normalized() * totalMovementCoef;
  if (!isTutorial && !isRaceFinish)
    if (InputManager* input = GameInstance::InputManager())
      input->ControllerHapticTimeSet(BaseInputGetter::HapticHand::NonDominant, R::VibrationStrength(speedCoef),
                                     Time::deltaTime());
}

// Pushes against the velocity in proportion to it: 3 m/s forward gives a force of 30 backward.
void MagicBroomMove::StopForce() { rb->AddForce((Vector3::zero() - rb->velocity) * R::forcedStopGain); }

// Closes the gap between wanted and actual velocity: wanted 10, actual 4 and multiplier 2 give a
// force of 12. A zero move vector turns the same formula into a brake.
void MagicBroomMove::SteeringForce() {
  // A factor of exactly 0 selects multiplier 1. That is why StepPoint sets the factor to 1 when
  // braking: it keeps the configured strength.
  moveForceMultiplier = speedCoef != 0.0f ? moveSpeedConf : 1.0f;
  rb->AddForce((moveVector - rb->velocity) * moveForceMultiplier);
}

// Does nothing while the dash time runs, so the body keeps its speed without steering. Both kinds
// of dash share one time counter but have their own durations.
void MagicBroomMove::DashHandling() {
  dashTimeCnt += Time::deltaTime();
  const bool decaying = (isDash && dashTimeCnt > dashTimer) || (isStarDash && dashTimeCnt > starDashTimer);
  if (!decaying) return;
  if (rb->speed() > maxSpeed) {
    // With a limit of 30 and no other force, a speed of 40 takes 29 steps to fall below it.
    rb->velocity *= dashVelocityDeceleration;
  } else {
    // One flag is cleared per pass. If both are set, the ordinary dash ends first and the star
    // dash then counts its time from 0.
    if (isDash) isDash = false;
    else isStarDash = false;
    dashTimeCnt = 0.0f;
  }
}

void MagicBroomMove::PlayBrakeSound() { FlightSound::PlayMasterSceneSE(kBrakeSound, 0.5f); }

void MagicBroomMove::SetMovingState() {
  // The previous values come from the component's own fields, so a level changed there between
  // steps is the one that fades; turnState_ supplies only the angles.
  R::TurnState prev = turnState_;
  prev.horizontal = movingStateHorizontal;
  prev.vertical = movingStateVartical;
  prev.leftAndRightRotationAnimationLevel = leftAndRightRotationAnimationLevel;
  prev.risingAndDescendingAnimationLevel = risingAndDescendingAnimationLevel;
  turnState_ = R::ClassifyTurn(rb->velocity, moveVector, prev);
  movingStateHorizontal = turnState_.horizontal;
  movingStateVartical = turnState_.vertical;
  leftAndRightRotationAnimationLevel = turnState_.leftAndRightRotationAnimationLevel;
  risingAndDescendingAnimationLevel = turnState_.risingAndDescendingAnimationLevel;
}

// ---- Small operations -------------------------------------------------------------------

void MagicBroomMove::DashInit() {
  // Factor and counter are set as a pair: with T = 4 the counter becomes 2, so the next TIME step
  // gives 0.5 again instead of undoing the head start.
  speedCoef = 0.5f;
  accelerationTimeCnter = AccelerationCoefficient() * 0.5f;
}

// Raises the flag without changing the speed or the time counter, so a second call during a dash
// does not extend it.
void MagicBroomMove::Dash(float turnCoef) {
  dashTurnCoef = turnCoef;
  isDash = true;
}

// ---- Pause ------------------------------------------------------------------------------

void MagicBroomMove::PauseFlight(const char* logWhenStopped) {
  accelerationTimeCnter = 0.0f;
  isPause = true;
  // The body is stopped in every case; time itself is frozen only while a race is running.
  if (rb) rb->velocity = Vector3::zero();
  if (isRaceStart && !isRaceFinish) {
    Time::SetTimeScale(0.0f);
    if (logWhenStopped) Debug::LogError(logWhenStopped);
  }
}

void MagicBroomMove::ResumeFlight(const char* logWhenStarted) {
  isPause = false;
  if (isRaceStart && !isRaceFinish) {
    Time::SetTimeScale(1.0f);
    if (logWhenStarted) Debug::LogError(logWhenStarted);
  }
  // The velocity is cleared again on resuming, so flight starts from rest even if something moved
  // the body during the pause.
  if (rb) rb->velocity = Vector3::zero();
  accelerationTimeCnter = 0.0f;
}

void MagicBroomMove::movePause() {
  if (!isSingleRace) PauseFlight(nullptr);
}

void MagicBroomMove::moveUnPause() {
  if (!isSingleRace) ResumeFlight(nullptr);
}

// The event is logged in a single race too, but has no further effect there.
void MagicBroomMove::OnApplicationPause(bool paused) {
  Debug::LogError("Pause: " + ToText(paused));
  if (isSingleRace) return;
  if (paused) PauseFlight("Stop Pause");
  else ResumeFlight("Stop Pause");
}

void MagicBroomMove::OnApplicationFocus(bool focused) {
  Debug::LogError("Focus: " + ToText(focused));
  if (isSingleRace) return;
  if (focused) ResumeFlight("Stop Focus true");
  else PauseFlight("Stop Focus false");
}

// ---- Warps ------------------------------------------------------------------------------

void MagicBroomMove::OrientationReset(GameObject* exit, float speed) {
  // The exit must exist; the warp routines check it before calling.
  Transform* ex = exit->transform();
  player_->SetPosition(ex->position());
  // The entry speed is kept but redirected along the exit.
  if (rb) rb->velocity = ex->forward() * speed;
  player_->SetForward(ex->forward());

  const float broomYaw = broomObject ? R::Fold180(broomObject->localEulerAngles().y) : 0.0f;
  // Read after the body faces the exit, because the correction is subtracted from that yaw.
  Vector3 local = player_->localEulerAngles();
  if (!isYawCorrection) {
    // Turns the body back by the broom's yaw so that the broom, not the body, points out of the
    // exit: facing 90 with the broom at 30 gives body yaw 60, and 60 + 30 is 90 again.
    local.y -= broomYaw;
    player_->SetLocalEulerAngles(local);
    return;
  }
  R::WarpYaw w = R::CorrectWarpYaw(broomYaw, local.y, totalWarpedAngle, needCorrectionAngle, correctionANgleLimit);
  Debug::Log(Format("warp yaw: broom {0}, warped total {1}", w.broomYaw, totalWarpedAngle));
  Debug::Log(Format("warp yaw: correction {0}", w.correction));
  local.y = w.newLocalYaw;
  player_->SetLocalEulerAngles(local);
  // Carried into the next warp, where it decides how much of the broom's yaw is corrected.
  totalWarpedAngle = w.totalWarpedAngle;
  Debug::Log(Format("warp yaw: player yaw {0}, warped total {1}", w.newLocalYaw, totalWarpedAngle));
}

void MagicBroomMove::WarpInSingleRace_HighSpeed(GameObject* exit) {
  InterfaceRef<RaceWarpReceiver> race = FindInterface<RaceWarpReceiver>();
  // Set before the routine starts, so steering and broom rotation stop with this call.
  isWarp = true;
  if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeOut(0.2f));
  // Taken now, because the routine clears the velocity before it moves the body.
  const float speed = rb ? rb->speed() : 0.0f;
  StartRoutine(WarpHighSpeedRoutine(Ref<GameObject>(exit), speed, race));
}

Task<> MagicBroomMove::WarpHighSpeedRoutine(Ref<GameObject> exit, float speed, InterfaceRef<RaceWarpReceiver> race) {
  co_await NextFrame{};
  if (rb) rb->velocity = Vector3::zero();
  co_await NextFrame{};
  // The exit can be destroyed during the wait; the body then stays where it is, with its velocity
  // at zero.
  if (exit) OrientationReset(exit.get(), speed);
  else Debug::LogWarning("MagicBroomMove: the warp exit is gone; the player stays where it is");
  co_await Delay(1);
  // Nudges the broom by a hundredth of the way; normal placement takes over once isWarp is
  // cleared.
  TurnBroomTowardsHand(0.01f);
  isWarp = false;
  if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeIn(0.2f));
  if (auto trail = InterfaceOf<BroomTrailEffect>(partnerTrailController.get())) trail->ClearTailLine();
  const float accC = AccelerationCoefficient();
  // Brings the factor back in line with the counter: 3 s with T = 4 gives 0.75. A T that is not
  // positive leaves the factor alone.
  if (accC > 0.0f) speedCoef = accelerationTimeCnter / accC;
  if (race) race->EndWarp();
}

void MagicBroomMove::WarpInSingleRace(GameObject* exit) {
  isWarp = true;
  if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeOut(0.2f));
  const float speed = rb ? rb->speed() : 0.0f;
  StartRoutine(WarpRoutine(Ref<GameObject>(exit), speed));
}

// Same order as the high-speed warp, except that the trail is cleared right after the move, the
// factor is not rebuilt and the race is looked up at the end.
Task<> MagicBroomMove::WarpRoutine(Ref<GameObject> exit, float speed) {
  co_await NextFrame{};
  if (rb) rb->velocity = Vector3::zero();
  co_await NextFrame{};
  if (exit) OrientationReset(exit.get(), speed);
  else Debug::LogWarning("MagicBroomMove: the warp exit is gone; the player stays where it is");
  if (auto trail = InterfaceOf<BroomTrailEffect>(partnerTrailController.get())) trail->ClearTailLine();
  co_await Delay(1);
  TurnBroomTowardsHand(0.01f);
  isWarp = false;
  if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeIn(0.2f));
  // The fade-in has only been started at this point, so the race hears of the end while the screen
  // is still clearing.
  if (auto race = FindInterface<RaceWarpReceiver>()) race->EndWarp();
}

void MagicBroomMove::Warp(Quaternion rotation, Vector3 position) { StartRoutine(PlainWarpRoutine(rotation, position)); }

Task<> MagicBroomMove::PlainWarpRoutine(Quaternion rotation, Vector3 position) {
  isWarp = true;
  // The fade is awaited, so the jump happens after it has finished; without a game manager an
  // equal delay keeps the timing.
  if (GameManager* gm = GameInstance::GameManager()) co_await gm->ScreenFadeOut(0.5f);
  else co_await Delay(500);
  if (rb) rb->velocity = Vector3::zero();
  player_->SetPositionAndRotation(position, rotation);
  co_await Delay(100);
  // Snaps the broom fully to the hand, roll included, because its direction decides where the
  // launch below goes.
  if (broomObject) broomObject->SetRotation(BroomHandWorldRotation());
  co_await Delay(100);
  co_await Delay(500);
  // The old speed is not kept; an impulse starts the flight anew. For a body of mass 1 and
  // maxSpeed 20 it adds 36 m/s.
  if (rb && broomObject) rb->AddForce(broomObject->forward().normalized() * maxSpeed * 1.8f, ForceMode::Impulse);
  // Cleared after the launch, so steering cannot act on the body while it waits at the new place.
  isWarp = false;
  if (GameManager* gm = GameInstance::GameManager()) StartRoutine(gm->ScreenFadeIn(0.5f));
}

// ---- The older charge routine -----------------------------------------------------------

void MagicBroomMove::BroomPosirionSet() {
  if (!started_) return;
  const float dt = Time::deltaTime();
  if (broomObject) broomObject->SetPosition(HeadPosition() + broomPositionOffset);
  InputManager* input = GameInstance::InputManager();
  const bool grip = input && input->nonDominantGripPress;
  const float sqr = (HeadPosition() - BroomHandPosition()).sqrMagnitude();
  if (isCharged) {
    // Once charged the counter runs on every call, grip held or not.
    chargeTimeCnter_ += dt;
    // The same counter now times the second phase: more than 2.5 s after charging, the broom is
    // released.
    if (chargeTimeCnter_ > 2.5f) isBroomPositionSet = true;
    return;
  }
  // Charging needs the grip held and the hand stretched out. Both sides are squared distances: a
  // setting of 0.36 means 0.6 m.
  if (grip && sqr > defaultDistance) {
    // Also drives the vibration, which grows with the charge: 0.5 s gives strength 127.
    chargePower_ += dt;
    if (input)
      input->ControllerHapticTimeSet(BaseInputGetter::HapticHand::NonDominant,
                                     static_cast<int>(chargePower_ * 255.0f), dt);
    isCharging_ = true;
    chargeTimeCnter_ += dt;
    // 3.5 - 2.5 means just over 1 s of unbroken charging; the counter is then cleared for the
    // second phase.
    if (chargeTimeCnter_ > flightStartTime - 2.5f) {
      isCharged = true;
      chargeTimeCnter_ = 0.0f;
    }
  } else {
    // Letting go or pulling the hand in before the charge is complete loses all progress.
    chargePower_ = 0.0f;
    chargeTimeCnter_ = 0.0f;
    isCharging_ = false;
  }
}
