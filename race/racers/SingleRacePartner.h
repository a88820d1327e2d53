#pragma once
// A partner witch flying beside her racer on her own broom ("PF_SingleRacePartner(player)",
// "PF_SingleRacePartner(cpu1)" .. "(cpu3)"). She follows an invisible slot object
// ("PartnerTargetObject") fixed beside and ahead of her racer: she is carried along by her
// racer's whole movement each step and eased into the slot by a damped spring, and she mirrors
// her racer's turning and climbing in her animator ("Roll", "Pitch"). The player's partner moves
// in close while she speaks, and on the result board flies to a moving target and turns to the
// player. Four states: STAND, SUCK_TO_TARGET_POSITION (the race), and the two result moves.
//
// Scene contract: the partner object (or her model) has a descendant "BroomPosition" that
// holds the broom; the model's hand bone is at kHandBonePath; the model's animator carries the
// floats "Roll" and "Pitch" and the triggers "triggerLookBackLeft" and "triggerLookBackRight";
// every broom has a child "TandrilLineTerminal"; the player object (tag "Player") has a child
// "PF_RaceBroom" with the player's RaceBroomChanger.
#include <memory>
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "race/racers/StateMachine.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class MagicBroomMove;
class SingleRaceCPU;

#define SINGLE_RACE_PARTNER_STATE_MEMBERS(X) \
  X(STAND, 0) X(SUCK_TO_TARGET_POSITION, 1) X(SUCK_TO_TARGET_POSITION_AT_RESULT, 2) X(TURN_TO_PLAYER_AT_RESULT, 3)
ENGINE_ENUM(SingleRacePartnerState, int, SINGLE_RACE_PARTNER_STATE_MEMBERS)

#define SINGLE_RACE_PARTNER_ANIMATION_STATE_MEMBERS(X) X(NUTORAL, 0) X(LOOK_BACK_RIGHT, 1) X(LOOK_BACK_LEFT, 2)
#define SINGLE_RACE_PARTNER_H_TURN_MEMBERS(X) X(NEUTRAL, 0) X(RIGHT, 1) X(LEFT, 2)
#define SINGLE_RACE_PARTNER_V_TURN_MEMBERS(X) X(NEUTRAL, 0) X(UP, 1) X(DOWN, 2)

class SingleRacePartner : public race::StatefulObjectBase<SingleRacePartner, SingleRacePartnerState>,
                          public SingleRaceUpdateObject {
 public:
  ENGINE_ENUM_IN_CLASS(AnimationState, int, SINGLE_RACE_PARTNER_ANIMATION_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(HorizontalTurnState, int, SINGLE_RACE_PARTNER_H_TURN_MEMBERS)
  ENGINE_ENUM_IN_CLASS(VerticalTurnState, int, SINGLE_RACE_PARTNER_V_TURN_MEMBERS)

  class StateStand;
  class StateSuckToTargetPosition;
  class StateSuckToTargetPositionAtResult;
  class StateTurnToThePlayerAtResult;

  static constexpr const char* kHandBonePath =
      "root/lowerbody/waist_2/upperbody/upperbody01/shoulder_R/arm_R/elbow_R/wrist_R/PropPivot_R";
  static constexpr const char* kCarrierName = "PartnerTargetObjectParent";
  static constexpr const char* kSlotName = "PartnerTargetObject";
  static constexpr int kNearLayer = 5;
  // Spring gain towards the slot during the race.
  static constexpr float kPullGain = 5.0f;
  // Carrier movement per step below which the player's carrier keeps its yaw only.
  static constexpr float kCarrierTurnDistance = 0.5f;
  static constexpr float kPlayerPartnerTurnRate = 5.0f;
  static constexpr float kResultTurnRate = 3.0f;
  static constexpr float kLookBelowCamera = 0.5f;

  engine::Ref<MagicBroomMove> trackingTargetPlayer;
  engine::Ref<SingleRaceCPU> trackingTargetCPU;
  int npcID = 0;
  engine::Ref<engine::GameObject> targetObjectParent;
  engine::Vector3 positionOfPreviousFrameOfTargetObjectParent{};
  engine::Ref<engine::GameObject> targetObject;
  engine::Vector3 targetPosition{};
  engine::Quaternion targetRotation{};
  engine::Vector3 targetObjectLocalPositionWhenUsual{3, 0, 3};
  engine::Vector3 targetObjectLocalPositionWhenCloseToPlayer{0.6f, 0.3f, 0.3f};
  engine::Vector3 moveVector{};
  float moveSpeedAcceleration = 5;
  float moveSpeedDeceleration = 5;
  SingleRaceSceneManager::SingleRaceCharacterKey characterKey = SingleRaceSceneManager::SingleRaceCharacterKey::MIRT;
  engine::PrefabRef modelTemplate;
  engine::Ref<engine::GameObject> model;
  engine::PrefabRef broomTemplate;
  engine::Ref<engine::GameObject> broom;
  engine::Ref<engine::GameObject> wandModel;
  engine::PrefabRef gretholdeBroomTemplate;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> targetObjectAtResult;
  float moveSpeedAccelerationAtResult = 20;
  float moveSpeedDecelerationAtResult = 5;
  engine::Ref<engine::GameObject> playerCamera;
  bool isPlayerPartner = false;
  bool isMutiCameraMode = false;

  SingleRacePartner();
  ~SingleRacePartner() override;

  // Tracking target: a racer's object (with its SingleRaceCPU), or for the player's partner the
  // object tagged "Broom/DummyBroom" or "Player". The broom template may be empty (the player's
  // partner copies the player's equipped broom). Each call makes a new carrier (player's
  // partner), slot, model and broom and puts the partner back in STAND.
  void Init(engine::GameObject* trackingTarget, const engine::PrefabRef& modelTemplate,
            const engine::PrefabRef& broomTemplate, SingleRaceSceneManager::SingleRaceCharacterKey characterKey,
            bool multiCameraMode);
  // The same with the character key as its number (1 to 7).
  void Init(engine::GameObject* trackingTarget, const engine::PrefabRef& modelTemplate,
            const engine::PrefabRef& broomTemplate, int characterKey, bool multiCameraMode) {
    Init(trackingTarget, modelTemplate, broomTemplate,
         static_cast<SingleRaceSceneManager::SingleRaceCharacterKey>(characterKey), multiCameraMode);
  }
  void RaceSceneUpdate() override;
  void StartMove();
  void UpdatePositionOfPreviousFrameOfTargetObjectParent();
  void StartMoveAtResult(engine::GameObject* target);
  void EndMoveAtResult();
  void MoveCloseToThePlayer();
  void MoveToUsualPosition();
  void SetAnimation(AnimationState state);
  void PartnerWandActive();
  void PartnerWandDeactive();
  engine::Transform* GetBroomTandrilTerminalPosition() const;
  engine::Animator* GetPlayerPartnerAnimator() const;
  engine::GameObject* GetPartnerTrackingObject() const;

  // ---- Steps of the states -----------------------------------------------------------------
  void FollowTargetStep();
  void ResultMoveStep();
  void TurnTowards(engine::Quaternion target, float rate);

  void Fields(engine::Archive& ar) override;

 private:
  void InitStateMachine();
  void CreateModel();
  void CreateBroom(engine::GameObject* player);
};

ENGINE_ENUM_TABLE(SingleRacePartner::AnimationState, SINGLE_RACE_PARTNER_ANIMATION_STATE_MEMBERS)
ENGINE_ENUM_TABLE(SingleRacePartner::HorizontalTurnState, SINGLE_RACE_PARTNER_H_TURN_MEMBERS)
ENGINE_ENUM_TABLE(SingleRacePartner::VerticalTurnState, SINGLE_RACE_PARTNER_V_TURN_MEMBERS)
