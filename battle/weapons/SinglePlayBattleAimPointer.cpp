/*
 * Each frame a damped spring pulls this object towards targetObject, and the player's own
 * displacement is then added on top, so the spring is not left to catch up with the player's
 * travel. Init takes the target, finds the player by tag and snaps to the target; Update does
 * nothing before that or after GameEnd. moveVector carries the spring's velocity from frame to
 * frame.
 */
#include "battle/weapons/SinglePlayBattleAimPointer.h"

#include "engine/Registry.h"
#include "engine/Time.h"

using engine::Vector3;

void SinglePlayBattleAimPointer::Init(engine::GameObject* target) {
  targetObject = target;
  targetObjectParent = engine::GameObject::FindWithTag(kPlayerTag);
  if (targetObjectParent) positionOfPreviousFrameOfTargetObjectParent = targetObjectParent->transform()->position();
  ResetPosition();
  isInit = true;
}

void SinglePlayBattleAimPointer::ResetPosition() {
  UpdateTargetPosition();
  transform()->SetPosition(targetPosition);
  // The velocity is dropped too, or the old pull would carry the pointer off the spot it was just
  // put on.
  moveVector = {};
}

void SinglePlayBattleAimPointer::UpdateTargetPosition() {
  if (targetObject) targetPosition = targetObject->transform()->position();
}

void SinglePlayBattleAimPointer::SuckToTargetPosition(float dt) {
  Deceleration(dt);
  Acceleration(dt);
}

// Takes off a share of the velocity in proportion to the frame time: at 5 and a 0.02 s frame, a
// tenth.
void SinglePlayBattleAimPointer::Deceleration(float dt) { moveVector -= moveVector * moveSpeedDeceleration * dt; }

void SinglePlayBattleAimPointer::Acceleration(float dt) {
  const Vector3 toTarget = targetPosition - transform()->position();
  moveVector += toTarget.normalized() * toTarget.magnitude() * kSpringStiffness * dt;
}

void SinglePlayBattleAimPointer::Move(float dt) { transform()->SetPosition(transform()->position() + moveVector * dt); }

void SinglePlayBattleAimPointer::MoveWithTargetObjectParent() {
  if (!targetObjectParent) return;
  const Vector3 now = targetObjectParent->transform()->position();
  // If the player moved 3 units since the last frame, the pointer is shifted by the same 3.
  transform()->SetPosition(transform()->position() + (now - positionOfPreviousFrameOfTargetObjectParent));
  positionOfPreviousFrameOfTargetObjectParent = now;
}

void SinglePlayBattleAimPointer::Rotation() {
  if (!targetObject) return;
  const Vector3 e = targetObject->transform()->eulerAngles();
  transform()->SetRotation(engine::Quaternion::Euler({e.x, e.y, 0}));
}

void SinglePlayBattleAimPointer::Update() {
  if (!isInit || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  UpdateTargetPosition();
  SuckToTargetPosition(dt);
  Move(dt);
  MoveWithTargetObjectParent();
  Rotation();
}

void SinglePlayBattleAimPointer::Fields(engine::Archive& ar) { ar("moveSpeedDeceleration", moveSpeedDeceleration); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleAimPointer)
