/*
 * Turns grip and wand movement into lock-on and fire for the weapons derived from it. Pressing the
 * grip selects ghosts and shows their markers; a swing while it is held hides the markers and
 * calls FireAtLockOnList, and letting go cancels. After a shot the weapon waits out
 * fireIntervalTime before it can lock again. InitLockOn must run before UpdateLockOn, which a
 * derived weapon calls from its own Update.
 */
#include "battle/timedhunt/SinglePlayHuntLockOnWeapon.h"

#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntLockOnMarkerManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "battle/weapons/LockOnSelection.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Log.h"
#include "flight/magic/MagicGageManager.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayHuntLockOnWeapon::InitLockOn(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts,
                                            MagicGageManager* gauge,
                                            const std::vector<engine::Ref<GameObject>>& ghostList,
                                            SinglePlayHuntLockOnMarkerManager* markers) {
  huntManager = hunt;
  ghostManager = ghosts;
  magicGageManager = gauge;
  allGhostList = ghostList;
  lockOnMarkerManager = markers;
  inputManager = GameInstance::InputManager();
  wand = GameObject::Find(kWandName);
  if (!wand) engine::Debug::LogWarning(TypeName() + ": no \"SM_Wand\"; the lock-on weapon fires nothing");
  if (inputManager && inputManager->cameraTransform) cameraObject = inputManager->cameraTransform->gameObject();
  if (!cameraObject) engine::Debug::LogWarning(TypeName() + ": no head camera; nothing can be locked");
}

void SinglePlayHuntLockOnWeapon::UpdateLockOn(float dt) {
  InputManager* input = inputManager.get();
  // A missing input manager counts as a released grip, which ends a lock-on.
  const bool grip = input && input->dominantGripPress;
  // A step that acts ends the frame's control, before the hand's position is stored.
  if (isReadyToLockOn && grip) {
    isReadyToLockOn = false;
    isLockOn = true;
    StartLockOn();
    return;
  }
  if (isLockOn) {
    // Checked before the release, so swinging and letting go in the same frame still fires.
    if (isSwingingAWand()) {
      isLockOn = false;
      // Clears the markers only; the locked list survives for FireAtLockOnList.
      EndLockOn();
      isFire = true;
      FireAtLockOnList();
      return;
    }
    if (!grip) {
      isReadyToLockOn = true;
      isLockOn = false;
      EndLockOn();
      return;
    }
  }
  if (isFire) {
    // The count starts on the frame after the shot: with an interval of 1 and dt 0.4 it reaches
    // 1.2 in three frames and re-arms on the fourth. A grip still held then locks on again without
    // a new press.
    if (fireIntervalTime <= elapsedTimeSinceFire) {
      isFire = false;
      isReadyToLockOn = true;
      elapsedTimeSinceFire = 0;
    } else {
      elapsedTimeSinceFire += dt;
    }
  }
  // The frame that starts a lock-on skips this, so the first swing test after it spans two frames
  // of movement.
  if (input) preHandLocalPosiiton = input->dominantLocalPosition;
}

void SinglePlayHuntLockOnWeapon::StartLockOn() {
  GetEnemyInLockOnArea();
  std::vector<int> ids;
  for (const auto& g : enemyInLockOnAreaList) ids.push_back(LockOnSelection::GhostIdOf(g->name()));
  if (lockOnMarkerManager) lockOnMarkerManager->IndicateLockOnMarker(ids);
}

void SinglePlayHuntLockOnWeapon::EndLockOn() {
  if (lockOnMarkerManager) lockOnMarkerManager->DeleteLockOnMarker();
}

bool SinglePlayHuntLockOnWeapon::isSwingingAWand() {
  InputManager* input = inputManager.get();
  if (!input) return false;
  const Vector3 now = input->dominantLocalPosition;
  // Nothing stored yet: this frame only stores the position.
  if (preHandLocalPosiiton == Vector3{}) {
    preHandLocalPosiiton = now;
    return false;
  }
  // The threshold is compared with a squared distance: 0.01 means 0.1 units of movement since the
  // stored position. No time enters, so the same hand speed covers less per frame at a higher
  // frame rate.
  if ((preHandLocalPosiiton - now).sqrMagnitude() > swingThreshold) {
    input->ControllerHapticTimeSet(BaseInputGetter::HapticHand::Dominant, kSwingVibrationPower, kSwingVibrationSeconds);
    return true;
  }
  return false;
}

bool SinglePlayHuntLockOnWeapon::isHoldingTheGrip() const { return inputManager && inputManager->dominantGripPress; }

void SinglePlayHuntLockOnWeapon::GetEnemyInLockOnArea() {
  // Emptied before the camera check, so a missing camera locks nothing instead of the previous
  // ghosts.
  enemyInCameraList.clear();
  enemyInLockOnAreaList.clear();
  if (!cameraObject) return;
  LockOnSelection::Settings s;
  s.lockOnAngle = lockOnAngle;
  s.lockOnRange = lockOnRange;
  s.upperLimitForLockOn = upperLimitForLockOn;
  // The timed hunt has no boss: only the dead are left out.
  SinglePlayHuntGhostManager* ghosts = ghostManager.get();
  s.excluded = [ghosts](int id) { return ghosts && ghosts->IsGhostDead(id); };
  LockOnSelection::Select(allGhostList, *cameraObject->transform(), s, enemyInCameraList, enemyInLockOnAreaList);
}

void SinglePlayHuntLockOnWeapon::GetEnemyInCamera() {
  enemyInCameraList.clear();
  for (const auto& g : allGhostList)
    if (LockOnSelection::IsVisible(g.get())) enemyInCameraList.push_back(g);
}

bool SinglePlayHuntLockOnWeapon::IsGhostInLockOnArea(GameObject* ghost) const {
  // Tests angle and range only, not visibility or death.
  return ghost && cameraObject &&
         LockOnSelection::IsGhostInLockOnArea(ghost->transform()->position(), *cameraObject->transform(), lockOnAngle,
                                              lockOnRange);
}

float SinglePlayHuntLockOnWeapon::AngleToTargetPositionFromOwnDirection(Vector3 target,
                                                                       const engine::Transform& own) const {
  return LockOnSelection::AngleToTargetPositionFromOwnDirection(target, own);
}

// A derived weapon's own Fields has to call this too, or these settings are left out.
void SinglePlayHuntLockOnWeapon::Fields(engine::Archive& ar) {
  ar("lockOnAngle", lockOnAngle);
  ar("lockOnRange", lockOnRange);
  ar("upperLimitForLockOn", upperLimitForLockOn);
  ar("fireIntervalTime", fireIntervalTime);
  ar("swingThreshold", swingThreshold);
}
