#include "race/racers/SingleRacePartner.h"

#include "engine/Registry.h"
#include "engine/animation/Animator.h"

ENGINE_REGISTER_COMPONENT(SingleRacePartner)

SingleRacePartner::SingleRacePartner() = default;
SingleRacePartner::~SingleRacePartner() = default;

void SingleRacePartner::Init(engine::GameObject*, const engine::PrefabRef& _modelTemplate,
                             const engine::PrefabRef& _broomTemplate, int _characterKey, bool multiCameraMode) {
  modelTemplate = _modelTemplate;
  broomTemplate = _broomTemplate;
  characterKey = _characterKey;
  isMutiCameraMode = multiCameraMode;
}
void SingleRacePartner::RaceSceneUpdate() { RaceSceneUpdateInBase(); }
void SingleRacePartner::StartMove() {
  UpdatePositionOfPreviousFrameOfTargetObjectParent();
  ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION);
}
void SingleRacePartner::UpdatePositionOfPreviousFrameOfTargetObjectParent() {}
void SingleRacePartner::StartMoveAtResult(engine::GameObject* target) {
  targetObjectAtResult = target;
  ChangeState(SingleRacePartnerState::SUCK_TO_TARGET_POSITION_AT_RESULT);
}
void SingleRacePartner::EndMoveAtResult() { ChangeState(SingleRacePartnerState::TURN_TO_PLAYER_AT_RESULT); }
void SingleRacePartner::MoveCloseToThePlayer() {}
void SingleRacePartner::MoveToUsualPosition() {}
void SingleRacePartner::SetAnimation(AnimationState) {}
void SingleRacePartner::PartnerWandActive() {}
void SingleRacePartner::PartnerWandDeactive() {}
engine::Transform* SingleRacePartner::GetBroomTandrilTerminalPosition() const { return nullptr; }
engine::Animator* SingleRacePartner::GetPlayerPartnerAnimator() const { return animator.get(); }
engine::GameObject* SingleRacePartner::GetPartnerTrackingObject() const { return targetObject.get(); }
void SingleRacePartner::FollowTargetStep() {}
void SingleRacePartner::ResultMoveStep() {}
void SingleRacePartner::TurnTowards(engine::Quaternion, float) {}
void SingleRacePartner::InitStateMachine() {}

void SingleRacePartner::Fields(engine::Archive& ar) {
  ar("wandModel", wandModel);
  ar("gretholdeBroomTemplate", gretholdeBroomTemplate);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
  ar("moveSpeedAccelerationAtResult", moveSpeedAccelerationAtResult);
  ar("moveSpeedDecelerationAtResult", moveSpeedDecelerationAtResult);
}
