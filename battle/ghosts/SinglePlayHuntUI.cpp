/*
 * Keeps a kill board floating near a point fixed in the camera's view and passes kill counts to
 * two digit displays. Init creates that point and notes where the player is. RaceSceneUpdate then
 * reads both, moves the board by spring and by the player's own travel, and turns it. It does
 * nothing before Init or after GameEnd, which destroys the point and hides the board.
 */
#include "battle/ghosts/SinglePlayHuntUI.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayHuntUI::Init() {
  targetObjectParent = GameObject::FindWithTag(kPlayerTag);
  // Recorded now so that the first update adds only the player's travel since Init, not the whole
  // world position.
  if (targetObjectParent) positionOfPreviousFrameOfTargetObjectParent = targetObjectParent->transform()->position();
  else engine::Debug::LogWarning("SinglePlayHuntUI: no object tagged \"Player\"; the board is not carried along");
  targetObject = GameObject::Create(kTargetName);
  if (engine::Camera* camera = engine::Camera::main()) targetObject->transform()->SetParent(camera->transform());
  else engine::Debug::LogWarning("SinglePlayHuntUI: no main camera; the board's target point stays in the world");
  // Set after parenting, so the offset counts in camera space; with no camera it is a world
  // position.
  targetObject->transform()->SetLocalPosition(kTargetLocalPosition);
  isInit = true;
}

void SinglePlayHuntUI::GameEnd() {
  if (targetObject) engine::Object::Destroy(targetObject.get());
  targetObject.reset();
  gameObject()->SetActive(false);
  isGameEnd = true;
}

void SinglePlayHuntUI::RaceSceneUpdate() {
  if (!isInit || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  if (targetObject) targetPosition = targetObject->transform()->position();
  Vector3 p = t->position();
  moveVector -= moveVector * moveSpeedDeceleration * dt;
  const Vector3 to = targetPosition - p;
  const float d = to.magnitude();
  // The pull grows with distance: 2 units away at dt 0.02 adds 2 * 3 * 0.02 = 0.12 to the speed.
  // The guard avoids dividing by zero when the board is on its target.
  if (d > 0) moveVector += (to / d) * d * kSpring * dt;
  p += moveVector * dt;
  if (targetObjectParent) {
    const Vector3 player = targetObjectParent->transform()->position();
    // The player's travel is added outright, so the spring does not have to catch up with the
    // flight.
    p += player - positionOfPreviousFrameOfTargetObjectParent;
    positionOfPreviousFrameOfTargetObjectParent = player;
  }
  t->SetPosition(p);
  if (targetObjectParent) {
    const Vector3 look = targetObjectParent->transform()->position() - p;
    // A zero vector gives no direction to face, so the old rotation stays.
    if (look.sqrMagnitude() > 0) t->SetRotation(engine::Quaternion::LookRotation(look));
  }
}

void SinglePlayHuntUI::UpdateNormalGhostKills(int kills) {
  if (textNormalGhostKills) textNormalGhostKills->SetNum(kills);
  if (engine::Debug::Enabled()) engine::Debug::Log(engine::Format("SinglePlayHuntUI: normal ghosts {0}", kills));
}

void SinglePlayHuntUI::UpdateRareGhostKills(int kills) {
  if (textRareGhostKills) textRareGhostKills->SetNum(kills);
  if (engine::Debug::Enabled()) engine::Debug::Log(engine::Format("SinglePlayHuntUI: rare ghosts {0}", kills));
}

void SinglePlayHuntUI::Fields(engine::Archive& ar) {
  ar("textNormalGhostKills", textNormalGhostKills);
  ar("textRareGhostKills", textRareGhostKills);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntUI)
