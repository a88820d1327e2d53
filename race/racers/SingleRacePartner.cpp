/*
 * Keeps a companion flying beside a racer, either the player or a computer-controlled one, and
 * later glides and turns her for the result. Init works out which kind of racer she follows, hangs
 * a slot object beside it and builds her model and broom; StartMove then begins the follow state.
 * The states' Execute overrides run FollowTargetStep or ResultMoveStep, which share moveVector as
 * the velocity of a damped spring, so speed gathered in one state carries into the next until Init
 * clears it. Init has to come before the state changes, because it makes the slot and the state
 * machine. EndMoveAtResult relies on the target given to StartMoveAtResult, since she goes on
 * gliding towards it while she turns.
 */
#include "race/racers/SingleRacePartner.h"

#include <string>

#include "core/util/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "flight/move/MagicBroomMove.h"
#include "race/items/IngameBroomObject.h"
#include "race/racers/RaceBroomChanger.h"
#include "race/racers/RaceCharacterLayerChanger.h"
#include "race/racers/SingleRaceCPU.h"

ENGINE_REGISTER_COMPONENT(SingleRacePartner)

namespace {
// Made once: the animator takes its names as strings, and these are longer than a short one.
const std::string kLookBackLeftName{"triggerLookBackLeft"};
const std::string kLookBackRightName{"triggerLookBackRight"};
}  // namespace

using engine::Quaternion;
using engine::Vector3;

// ---- States ------------------------------------------------------------------------------

class SingleRacePartner::StateStand : public race::State<SingleRacePartner> {
 public:
  using State::State;
};

// Enter this through StartMove, which refreshes the stored racer position that FollowTargetStep
// measures its displacement from.
class SingleRacePartner::StateSuckToTargetPosition : public race::State<SingleRacePartner> {
 public:
  using State::State;
  void Execute() override { owner->FollowTargetStep(); }
};

class SingleRacePartner::StateSuckToTargetPositionAtResult : public race::State<SingleRacePartner> {
 public:
  using State::State;
  void Execute() override {
    owner->ResultMoveStep();
    // ResultMoveStep makes the same check for itself, so without a target she neither moves nor
    // turns.
    if (owner->targetObjectAtResult) owner->TurnTowards(owner->targetObjectAtResult->transform()->rotation(), kResultTurnRate);
  }
};

class SingleRacePartner::StateTurnToThePlayerAtResult : public race::State<SingleRacePartner> {
 public:
  using State::State;
  void Execute() override {
    owner->ResultMoveStep();
    // Without a main camera she still finishes her glide and just keeps her rotation. The look
    // direction below is taken after the move, from where she now stands, so it stays right while
    // she is gliding.
    if (!owner->playerCamera) return;
    engine::Transform* cam = owner->playerCamera->transform();
    // Her eyes meet the player's face from slightly below.
    const Vector3 look = cam->position() - cam->up() * kLookBelowCamera - owner->transform()->position();
    owner->TurnTowards(Quaternion::LookRotation(look), kResultTurnRate);
  }
};

SingleRacePartner::SingleRacePartner() = default;
SingleRacePartner::~SingleRacePartner() = default;

// ---- Set-up ------------------------------------------------------------------------------

void SingleRacePartner::InitStateMachine() {
  // The machine is created last and doubles as the mark that set-up is done; without this check a
  // second Init would append the four states again.
  if (stateMachine) return;
  stateList.push_back(std::make_unique<StateStand>(this));
  stateList.push_back(std::make_unique<StateSuckToTargetPosition>(this));
  stateList.push_back(std::make_unique<StateSuckToTargetPositionAtResult>(this));
  stateList.push_back(std::make_unique<StateTurnToThePlayerAtResult>(this));
  stateMachine = std::make_unique<race::StateMachine<SingleRacePartner>>();
}

void SingleRacePartner::Init(engine::GameObject* trackingTarget, const engine::PrefabRef& _modelTemplate,
                             const engine::PrefabRef& _broomTemplate,
                             SingleRaceSceneManager::SingleRaceCharacterKey _characterKey, bool multiCameraMode) {
  // Leaves before any field is touched, so a failed call keeps an earlier set-up intact.
  if (!trackingTarget) {
    engine::Debug::LogError("SingleRacePartner \"" + name() + "\": Init without an object to follow");
    return;
  }
  modelTemplate = _modelTemplate;
  characterKey = _characterKey;
  isMutiCameraMode = multiCameraMode;
  // She always flies her own broom, whatever the stage or the player's set names.
  broomTemplate = characterKey == SingleRaceSceneManager::SingleRaceCharacterKey::GRETHOLDE ? gretholdeBroomTemplate : _broomTemplate;

  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  // The component on the followed object decides the kind of racer. isPlayerPartner must be
  // settled here, because CreateModel, CreateBroom and FollowTargetStep branch on it.
  if (SingleRaceCPU* cpu = trackingTarget->GetComponent<SingleRaceCPU>()) {
    trackingTargetCPU = cpu;
    trackingTargetPlayer.reset();
    npcID = cpu->npcID;
    isPlayerPartner = false;
    // The slot hangs directly on a computer racer, so it swings round with that racer's own
    // rotation and needs no carrier.
    targetObjectParent = trackingTarget;
  } else {
    trackingTargetCPU.reset();
    npcID = 0;
    isPlayerPartner = true;
    trackingTargetPlayer = player ? player->GetComponent<MagicBroomMove>() : nullptr;
    // A second Init keeps the carrier it made the first time.
    if (!targetObjectParent || targetObjectParent->name() != kCarrierName) {
      engine::Transform* under = player ? player->transform() : trackingTarget->transform();
      if (!player)
        engine::Debug::LogWarning("SingleRacePartner \"" + name() +
                                  "\": no object tagged \"Player\"; she follows \"" + trackingTarget->name() + "\"");
      // FollowTargetStep turns this carrier to the direction of travel. It is a separate child so
      // that those turns swing the slot round without rotating the player, while its zero offset
      // keeps its position equal to the player's.
      engine::GameObject* carrier = engine::GameObject::Create(kCarrierName, under);
      carrier->transform()->SetLocalPosition({});
      carrier->transform()->SetRotation(under->rotation());
      targetObjectParent = carrier;
    }
  }

  InitStateMachine();
  ChangeState(SingleRacePartnerState::STAND);

  // Both offsets are in the parent's local axes. The usual slot lies about 4.2 units from the
  // racer (the root of 9 + 0 + 9), the close one about 0.73 (the root of 0.36 + 0.09 + 0.09).
  targetObjectLocalPositionWhenUsual = {3, 0, 3};
  targetObjectLocalPositionWhenCloseToPlayer = {0.6f, 0.3f, 0.3f};
  if (!targetObject) targetObject = engine::GameObject::Create(kSlotName, targetObjectParent->transform());
  else targetObject->transform()->SetParent(targetObjectParent->transform(), false);
  targetObject->transform()->SetLocalPosition(targetObjectLocalPositionWhenUsual);
  targetObject->transform()->SetLocalRotation(Quaternion::identity());
  // Drops spring speed from an earlier run, which would otherwise fling her away from the new
  // slot.
  moveVector = {};

  // The model comes before the broom, because CreateBroom searches her descendants for the seat
  // and the model may be what supplies it. A repeated Init keeps a model and broom that already
  // exist, even when it is given other templates.
  if (!model) CreateModel();
  if (!broom) CreateBroom(player);

  animator = model ? model->GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (model && !animator)
    engine::Debug::LogWarning("SingleRacePartner \"" + name() + "\": the model \"" + model->name() + "\" has no animator");

  // Both the stored position and her rotation start from the parent, so the first step sees no
  // false displacement and no sudden turn.
  UpdatePositionOfPreviousFrameOfTargetObjectParent();
  transform()->SetRotation(targetObjectParent->transform()->rotation());
}

void SingleRacePartner::CreateModel() {
  const engine::Prefab* prefab = modelTemplate.get();
  if (!prefab) {
    engine::Debug::LogError("SingleRacePartner \"" + name() + "\": character model template \"" + modelTemplate.path +
                            "\" is missing");
    return;
  }
  engine::GameObject* m = engine::Instantiate(*prefab, transform()->position(), Quaternion::identity(), transform());
  m->transform()->SetLocalPosition({});
  m->transform()->SetLocalRotation(Quaternion::identity());
  model = m;
  // A computer racer's partner keeps the layers of her template; the near layer is for the
  // player's partner in multi-camera mode. CreateBroom applies the same condition, so that she and
  // her broom share a layer.
  if (isPlayerPartner && isMutiCameraMode) {
    if (auto* layers = m->GetComponentInChildren<RaceCharacterLayerChanger>(true)) layers->SetLayer(kNearLayer);
    else engine::Debug::LogWarning("SingleRacePartner \"" + name() + "\": the model has no RaceCharacterLayerChanger");
  }
  // The wand is a ready-made object that is moved into the hand, not instantiated. It ends up
  // hidden with or without a hand bone, until PartnerWandActive shows it.
  if (wandModel) {
    engine::Transform* hand = m->transform()->Find(kHandBonePath);
    if (hand) {
      wandModel->transform()->SetParent(hand, false);
      wandModel->transform()->SetLocalPosition({});
      wandModel->transform()->SetLocalRotation(Quaternion::identity());
    } else {
      engine::Debug::LogWarning("SingleRacePartner \"" + name() + "\": the model has no hand bone; the wand stays");
    }
    wandModel->SetActive(false);
  }
}

void SingleRacePartner::CreateBroom(engine::GameObject* player) {
  engine::GameObject* seat = Util::GetObjectInAllChildren(gameObject(), "BroomPosition");
  engine::Transform* parent = seat ? seat->transform() : transform();
  if (!seat) engine::Debug::LogWarning("SingleRacePartner \"" + name() + "\": no \"BroomPosition\"; the broom sits on her");

  engine::GameObject* b = nullptr;
  // The stored template serves here just when no RaceBroomChanger is found on the player; a
  // changer that returns null leads to the error, not to the template. GRETHOLDE and the partners
  // of computer racers take the branch below, and for GRETHOLDE Init has already put her own broom
  // in broomTemplate.
  if (isPlayerPartner && characterKey != SingleRaceSceneManager::SingleRaceCharacterKey::GRETHOLDE) {
    // A copy of the broom the player flies.
    engine::Transform* raceBroom = player ? player->transform()->Find(RaceBroomChanger::kObjectName) : nullptr;
    RaceBroomChanger* changer = raceBroom ? raceBroom->gameObject()->GetComponent<RaceBroomChanger>() : nullptr;
    if (changer) b = changer->GetRaceBroomTemplate();
    else if (const engine::Prefab* p = broomTemplate.get()) b = engine::Instantiate(*p);
    if (!b) engine::Debug::LogError("SingleRacePartner \"" + name() + "\": no broom of the player to copy");
  } else if (const engine::Prefab* p = broomTemplate.get()) {
    b = engine::Instantiate(*p);
  } else {
    engine::Debug::LogError("SingleRacePartner \"" + name() + "\": broom template \"" + broomTemplate.path + "\" is missing");
  }
  if (!b) return;
  // Parenting without keeping the world pose and then clearing the local one puts the broom
  // exactly on the seat, wherever it was created.
  b->transform()->SetParent(parent, false);
  b->transform()->SetLocalPosition({});
  b->transform()->SetLocalRotation(Quaternion::identity());
  broom = b;
  if (isPlayerPartner && isMutiCameraMode)
    if (auto* ib = b->GetComponent<IngameBroomObject>()) ib->SetLayer(kNearLayer);
}

// ---- Operations --------------------------------------------------------------------------

void SingleRacePartner::RaceSceneUpdate() { RaceSceneUpdateInBase(); }

void SingleRacePartner::StartMove() {
  // The racer may have moved while she stood still, and no step recorded it. Without this refresh
  // a racer that had gone 40 units would throw her 40 units in the first frame; now the spring
  // closes whatever gap there is.
  UpdatePositionOfPreviousFrameOfTargetObjectParent();
  ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
}

void SingleRacePartner::UpdatePositionOfPreviousFrameOfTargetObjectParent() {
  if (targetObjectParent) positionOfPreviousFrameOfTargetObjectParent = targetObjectParent->transform()->position();
}

void SingleRacePartner::StartMoveAtResult(engine::GameObject* target) {
  // moveVector is left as it is, so the spring speed carries over. The racer's own displacement
  // was never part of it and stops carrying her from here on.
  targetObjectAtResult = target;
  ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION_AT_RESULT);
}

void SingleRacePartner::EndMoveAtResult() {
  engine::Camera* cam = engine::Camera::main();
  // The camera is picked once, here; a later change of main camera does not redirect her gaze.
  playerCamera = cam ? cam->gameObject() : nullptr;
  if (!cam) engine::Debug::LogWarning("SingleRacePartner \"" + name() + "\": no main camera to turn to");
  ChangeState(SingleRacePartnerState::TURN_TO_PLAYER_AT_RESULT);
}

void SingleRacePartner::MoveCloseToThePlayer() {
  // Moves the slot, not her: its jump of about 3.6 units becomes a gap that the spring in
  // FollowTargetStep closes over the next frames.
  if (targetObject) targetObject->transform()->SetLocalPosition(targetObjectLocalPositionWhenCloseToPlayer);
}

void SingleRacePartner::MoveToUsualPosition() {
  if (targetObject) targetObject->transform()->SetLocalPosition(targetObjectLocalPositionWhenUsual);
}

void SingleRacePartner::SetAnimation(AnimationState state) {
  if (!animator) return;
  switch (state) {
    case AnimationState::LOOK_BACK_LEFT: animator->SetTrigger(kLookBackLeftName); break;
    case AnimationState::LOOK_BACK_RIGHT: animator->SetTrigger(kLookBackRightName); break;
    // Looking back is fired as a trigger, so there is nothing to set for the neutral state.
    case AnimationState::NUTORAL: break;
  }
}

void SingleRacePartner::PartnerWandActive() {
  if (wandModel) wandModel->SetActive(true);
}

void SingleRacePartner::PartnerWandDeactive() {
  if (wandModel) wandModel->SetActive(false);
}

// Null while there is no broom, and also when the broom has no such child, so callers have to
// check the result.
engine::Transform* SingleRacePartner::GetBroomTandrilTerminalPosition() const {
  return broom ? broom->transform()->Find("TandrilLineTerminal") : nullptr;
}

engine::Animator* SingleRacePartner::GetPlayerPartnerAnimator() const { return animator.get(); }
engine::GameObject* SingleRacePartner::GetPartnerTrackingObject() const { return targetObject.get(); }

// ---- Steps -------------------------------------------------------------------------------

void SingleRacePartner::FollowTargetStep() {
  // Either object can be missing, for example before Init; the step then changes nothing.
  if (!targetObjectParent || !targetObject) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* carrier = targetObjectParent->transform();
  engine::Transform* self = transform();

  if (isPlayerPartner) {
    const Vector3 d = carrier->position() - positionOfPreviousFrameOfTargetObjectParent;
    // Below this distance the direction of movement is mostly noise, and at zero there is none.
    // The carrier then keeps its yaw and drops local pitch and roll, so the slot levels out
    // relative to the player.
    if (d.magnitude() >= kCarrierTurnDistance) {
      carrier->SetForward(d.normalized());
    } else {
      const Vector3 e = carrier->localEulerAngles();
      carrier->SetLocalEulerAngles({0, e.y, 0});
    }
  }
  // Read after the carrier has turned, because the slot is its child and has just swung with it.
  targetPosition = targetObject->transform()->position();
  targetRotation = targetObject->transform()->rotation();

  // Drag acts on the old velocity before this frame's pull is added. For instance, a deceleration
  // of 2 and a frame of 0.02 s take 4% off, so a speed of 5 falls to 4.8. Without drag she would
  // swing back and forth around the slot.
  moveVector -= moveVector * moveSpeedDeceleration * dt;
  moveVector += (targetPosition - self->position()) * kPullGain * dt;
  Vector3 p = self->position() + moveVector * dt;
  // Her racer's whole movement carries her; the spring only closes the remaining gap.
  p += carrier->position() - positionOfPreviousFrameOfTargetObjectParent;
  self->SetPosition(p);

  // The player's partner eases into the slot's rotation, which softens the carrier's abrupt turns;
  // a computer racer's partner copies it at once.
  if (isPlayerPartner) TurnTowards(targetRotation, kPlayerPartnerTurnRate);
  else self->SetRotation(targetRotation);

  // Must come after the last use of the old position, and before the animator check so that a
  // model without an animator still follows properly. As the displacement runs from one of her
  // steps to the next, no racer movement is lost or counted twice, whichever of the two updates
  // first.
  positionOfPreviousFrameOfTargetObjectParent = carrier->position();

  if (!animator) return;
  // She copies the racer's own lean values instead of deriving them from her movement, so the pair
  // bank and climb together.
  if (trackingTargetCPU) {
    animator->SetFloat("Roll", trackingTargetCPU->leftAndRightRotationAnimationLevel);
    animator->SetFloat("Pitch", trackingTargetCPU->risingAndDescendingAnimationLevel);
  } else if (trackingTargetPlayer) {
    animator->SetFloat("Roll", trackingTargetPlayer->leftAndRightRotationAnimationLevel);
    animator->SetFloat("Pitch", trackingTargetPlayer->risingAndDescendingAnimationLevel);
  }
}

// The same damped spring as in the follow step, but with tunable result gains and no racer
// displacement added, since the target is a place to settle at.
void SingleRacePartner::ResultMoveStep() {
  if (!targetObjectAtResult) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* self = transform();
  moveVector -= moveVector * moveSpeedDecelerationAtResult * dt;
  moveVector += (targetObjectAtResult->transform()->position() - self->position()) * moveSpeedAccelerationAtResult * dt;
  self->SetPosition(self->position() + moveVector * dt);
}

// Turns by a share of the angle still left, so she slows as she nears the target. With a rate of 5
// and a frame of 0.02 s the share is a tenth: from 90 degrees off she turns 9, then 8.1.
void SingleRacePartner::TurnTowards(Quaternion target, float rate) {
  transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), target, rate * engine::Time::deltaTime()));
}

void SingleRacePartner::Fields(engine::Archive& ar) {
  // Init overwrites this with the followed racer's number, or with 0 for the player's partner. The
  // slot, velocity and tracking references are not listed, because Init sets them up.
  ar("npcID", npcID);
  ar("wandModel", wandModel);
  ar("gretholdeBroomTemplate", gretholdeBroomTemplate);
  ar("moveSpeedAcceleration", moveSpeedAcceleration);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
  ar("moveSpeedAccelerationAtResult", moveSpeedAccelerationAtResult);
  ar("moveSpeedDecelerationAtResult", moveSpeedDecelerationAtResult);
}
