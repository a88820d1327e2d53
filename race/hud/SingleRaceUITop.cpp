/*
 * Carries the race HUD along with the player. Init has to run first: it finds the player, creates
 * the target under the main camera and hides the root of the other race type. RaceSceneUpdate then
 * moves the HUD each frame until GameEnd stops it.
 */
#include "race/hud/SingleRaceUITop.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race/scene/SingleRaceSceneManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceUITop)

void SingleRaceUITop::Fields(engine::Archive& ar) {
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
  ar("prentObjectAtRace", prentObjectAtRace);
  ar("prentObjectAtHunt", prentObjectAtHunt);
}

void SingleRaceUITop::Init(SingleRaceSceneManager* raceSceneManager) {
  singleRaceSceneManager = raceSceneManager;
  targetObjectParent = engine::GameObject::FindWithTag("Player");
  if (targetObjectParent) {
    // Seeding the previous position makes the first update add just the movement since Init, not
    // the player's whole distance from the origin.
    positionOfPreviousFrameOfTargetObjectParent = targetObjectParent->transform()->position();
  } else {
    engine::Debug::LogWarning("SingleRaceUITop.Init: no object tagged \"Player\"; the HUD does not carry the player's movement");
  }
  // Running Init again would otherwise leave the earlier target behind under the camera.
  DestroyTarget();
  engine::Camera* cam = engine::Camera::main();
  if (cam) {
    targetObject = engine::GameObject::Create(kTargetObjectName, cam->transform());
    targetObject->transform()->SetLocalPosition(engine::Vector3(0.0f, 3.2f, 9.0f));
  } else {
    engine::Debug::LogWarning("SingleRaceUITop.Init: no main camera; the HUD stays where it is");
  }
  isInit = true;
  isGameEnd = false;
  // Without a scene manager the HUD counts as a normal race.
  const bool isRace = !raceSceneManager || raceSceneManager->CurrentSingleRaceType() == SingleRaceSceneManager::SingleRaceType::RACE;
  if (isRace) {
    if (prentObjectAtHunt) prentObjectAtHunt->SetActive(false);
  } else {
    if (prentObjectAtRace) prentObjectAtRace->SetActive(false);
  }
}

void SingleRaceUITop::RaceSceneUpdate() {
  if (!isInit || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  if (targetObject) {
    targetPosition = targetObject->transform()->position();
    // Damping comes first, then the pull: at the default 5 and a dt of 0.02 the velocity loses a
    // tenth, then gains 0.06 of the offset to the target.
    moveVector = moveVector - moveVector * moveSpeedDeceleration * dt;
    const engine::Vector3 toTarget = targetPosition - t->position();
    moveVector = moveVector + toTarget.normalized() * toTarget.magnitude() * 3.0f * dt;
    t->SetPosition(t->position() + moveVector * dt);
  }
  if (targetObjectParent) {
    const engine::Vector3 p = targetObjectParent->transform()->position();
    // The player's step is added straight to the position, outside the spring, so it is followed
    // without lag.
    t->SetPosition(t->position() + (p - positionOfPreviousFrameOfTargetObjectParent));
    positionOfPreviousFrameOfTargetObjectParent = p;
    // When both positions coincide there is no direction to look in.
    if ((p - t->position()).magnitude() > 1e-5f) t->LookAt(p);
  }
}

void SingleRaceUITop::GameEnd() {
  DestroyTarget();
  transform()->SetPosition(engine::Vector3(9999.0f, 9999.0f, 9999.0f));
  // Without this flag the next update would still add the player's movement to the parked
  // position.
  isGameEnd = true;
}

void SingleRaceUITop::OnDestroy() { DestroyTarget(); }

void SingleRaceUITop::DestroyTarget() {
  if (targetObject) engine::Object::Destroy(targetObject.get());
  targetObject = nullptr;
}
