/*
 * Runs a lock-on weapon from trigger to parked bullet. Setup stores the skill values and peers,
 * then builds the pool; after GameStart, RaceSceneUpdate handles the trigger, refreshes the
 * targets of homing bullets, runs the move job and hides the effects of parked bullets. Selection
 * fills enemyInLockOnAreaList, which firing then reads, so the two must run in that order.
 * Records, transforms and bullet components share one pool order, and a record in WAIT is free for
 * the next shot.
 */
#include "battle/ghosts/SinglePlayBattleLockOnWeapon.h"

#include "battle/core/SinglePlayBattleManager.h"
#include "battle/ghosts/SinglePlayBattleLockOnMarkerManager.h"
#include "battle/weapons/LockOnSelection.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flight/magic/MagicGageManager.h"
#include "race/racers/SingleRacePartner.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayBattleLockOnWeapon::Setup(const BattleLockOnWeaponSetup& s) {
  // Must come before InitWeapon, whose pool build reads the speed and size stored here.
  SetExternalParameter(s.totals, s.lockOnAngle, s.lockOnRange);
  InitWeapon(s.battleManager, s.ghostManager, s.magicGageManager, s.allGhostList, s.lockOnMarkerManager,
             s.partnerOfPlayer);
}

void SinglePlayBattleLockOnWeapon::SetExternalParameter(const TotallingOfBattleSkillStruct& t, float angle,
                                                        float range) {
  moveSpeedMax = t.bulletSpeed;
  bulletSize = t.bulletSize;
  fireIntervalTime = t.bulletFireInterval;
  // Caps the ghosts locked at once, and so the bullets sent per shot.
  upperLimitForLockOn = t.bulletFireNum;
  lockOnAngle = angle;
  lockOnRange = range;
}

void SinglePlayBattleLockOnWeapon::InitWeapon(SinglePlayBattleManager* battle, BattleGhostField* field,
                                              MagicGageManager* gauge, const std::vector<engine::Ref<GameObject>>& list,
                                              BattleLockOnMarkers* markers, SingleRacePartner* partner) {
  battleManager = battle;
  ghostManager = InterfaceOf<BattleGhostField>(dynamic_cast<engine::Component*>(field));
  ghosts = LockOnGhostQueries::From(field);
  magicGageManager = gauge;
  allGhostList = list;
  // The markers are needed as the concrete class; any other implementation gives null and the
  // weapon fires without markers.
  lockOnMarkerManager = dynamic_cast<SinglePlayBattleLockOnMarkerManager*>(markers);
  partnerOfPlayer = partner;
  inputManager = GameInstance::InputManager();
  wand = GameObject::Find(kWandName);
  if (!wand) engine::Debug::LogWarning(std::string(OwnerName()) + ": no \"SM_Wand\"; the lock-on weapon fires nothing");
  if (inputManager && inputManager->cameraTransform) cameraObject = inputManager->cameraTransform->gameObject();
  if (!cameraObject) engine::Debug::LogWarning(std::string(OwnerName()) + ": no head camera; nothing can be locked");
  // The weapon starts unloaded, so the first shot waits a full fire interval.
  isReadyToFire = false;
  elapsedTimeSinceFire = 0;
  // Comes after the peers are stored, because each bullet is handed ghostManager as the pool is
  // built.
  BuildPool();
  isInit = true;
}

// Speeds are copied into the record, so later changes to the weapon's values do not reach a pool
// already built.
SinglePlayBattleLockOnWeapon::LockOnBulletStruct SinglePlayBattleLockOnWeapon::MakeRecord(int index) const {
  LockOnBulletStruct r;
  r.id = index;
  r.moveSpeedMax = moveSpeedMax;
  r.moveSpeedAcceleration = moveSpeedAcceleration;
  r.moveSpeedDeceleration = moveSpeedDeceleration;
  return r;
}

void SinglePlayBattleLockOnWeapon::GameEnd() {
  isGameEnd = true;
  // RaceSceneUpdate does nothing from here on, so the bullets are parked at once by a job run
  // inside this call.
  ALLBulletDelete();
}

bool SinglePlayBattleLockOnWeapon::LockOnTargets(bool isPartner) {
  // A partner's lock-on ordered before the end arrives after it: nothing fires.
  if (!isInit || isGameEnd) return false;
  GetEnemyInLockOnArea();
  if (enemyInLockOnAreaList.empty()) return false;
  std::vector<int> ids;
  for (const auto& g : enemyInLockOnAreaList) ids.push_back(LockOnSelection::GhostIdOf(g->name()));
  // Only the partner's bullets leave from here. The player's are fired by UpdateLockOn once this
  // returns true, so LockOn(false) by itself just shows markers.
  if (isPartner) FireBulletToLockOnGhost(true);
  else if (lockOnMarkerManager) lockOnMarkerManager->IndicateLockOnMarker(ids);
  return true;
}

// A ready weapon stays ready until the trigger finds a target, so pulling it at nothing costs no
// reload. After a shot the timer starts in the same frame. With an interval of 0.5 s and frames of
// 0.25 s, the firing frame counts 0.25, the next 0.5, the one after sets the ready flag, and the
// third after the shot can fire again.
void SinglePlayBattleLockOnWeapon::UpdateLockOn(float dt) {
  if (isReadyToFire) {
    if (inputManager && inputManager->dominantTriggerPress && LockOnTargets(false)) {
      isReadyToFire = false;
      FireBulletToLockOnGhost(false);
      if (battleManager) battleManager->PlayWandBulletFireEffect();
    }
    if (isReadyToFire) return;
  }
  if (fireIntervalTime <= elapsedTimeSinceFire) {
    isReadyToFire = true;
    elapsedTimeSinceFire = 0;
  } else {
    elapsedTimeSinceFire += dt;
  }
}

void SinglePlayBattleLockOnWeapon::GetEnemyInLockOnArea() {
  enemyInCameraList.clear();
  // Cleared before the camera check, so a missing camera leaves no old targets to fire at.
  enemyInLockOnAreaList.clear();
  if (!cameraObject) return;
  LockOnSelection::Settings s;
  s.lockOnAngle = lockOnAngle;
  s.lockOnRange = lockOnRange;
  s.upperLimitForLockOn = upperLimitForLockOn;
  // The dead and the boss are never locked.
  const LockOnGhostQueries q = ghosts;
  // The filter holds its own copy of the queries and treats an unset query as not excluding the
  // ghost.
  s.excluded = [q](int id) {
    return (q.isDead && q.isDead(id)) || (q.typeOf && q.typeOf(id) == BattleGhostType::BOSS);
  };
  LockOnSelection::Select(allGhostList, *cameraObject->transform(), s, enemyInCameraList, enemyInLockOnAreaList);
}

void SinglePlayBattleLockOnWeapon::GetEnemyInCamera() {
  enemyInCameraList.clear();
  for (const auto& g : allGhostList)
    if (LockOnSelection::IsVisible(g.get())) enemyInCameraList.push_back(g);
}

bool SinglePlayBattleLockOnWeapon::IsGhostInLockOnArea(GameObject* ghost) const {
  return ghost && cameraObject &&
         LockOnSelection::IsGhostInLockOnArea(ghost->transform()->position(), *cameraObject->transform(), lockOnAngle,
                                              lockOnRange);
}

float SinglePlayBattleLockOnWeapon::AngleToTargetPositionFromOwnDirection(Vector3 target,
                                                                         const engine::Transform& own) const {
  return LockOnSelection::AngleToTargetPositionFromOwnDirection(target, own);
}

void SinglePlayBattleLockOnWeapon::FireBulletToLockOnGhost(bool isPartner) {
  // The list is the one left by the last GetEnemyInLockOnArea call; nothing is selected again
  // here.
  for (const auto& ghost : enemyInLockOnAreaList) FireBulletAt(ghost.get(), isPartner);
  if (enemyInLockOnAreaList.empty()) return;
  // One sound covers the whole volley, and it plays even if no bullet was free.
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_MPBattle_Homing, kSoundVolume);
}

void SinglePlayBattleLockOnWeapon::FireBulletAt(GameObject* ghost, bool isPartner) {
  // The wand is required for the partner's shots too, although those start from the partner.
  if (!ghost || !wand || isGameEnd) return;
  const int id = LockOnSelection::GhostIdOf(ghost->name());
  if (ghosts.isDead && ghosts.isDead(id)) return;
  GameObject* from = isPartner ? (partnerOfPlayer ? partnerOfPlayer->gameObject() : nullptr) : wand.get();
  if (!from) {
    engine::Debug::LogWarning(std::string(OwnerName()) + ": no partner to shoot from");
    return;
  }
  // Takes the first free record whose component still exists. When all 50 of a default pool are in
  // flight, the shot is dropped without a message.
  for (size_t i = 0; i < bulletStructArray.size(); ++i) {
    LockOnBulletStruct& b = bulletStructArray[i];
    SinglePlayBattleLockOnBullet* bullet = bulletArray[i].get();
    if (b.currentState != LockOnBulletState::WAIT || !bullet) continue;
    b.currentState = LockOnBulletState::HOMING;
    b.targetGhostID = id;
    // A record freed by a hit still carries its old flight time, which would cut this flight
    // short.
    b.elapsedTimeSinceLaunch = 0;
    b.targetGhostPosition = ghost->transform()->position();
    b.moveVector = LaunchVelocity(b.targetGhostPosition);
    // The bullet must leave the parked position before its effect goes on, or HideParkedEffects
    // could take it for parked.
    bullet->transform()->SetPosition(from->transform()->position());
    bullet->BulletEffectEnable(true);
    return;
  }
}

void SinglePlayBattleLockOnWeapon::BulletDelete(SinglePlayBattleLockOnBullet& bullet) {
  // The look vanishes at once, while the object itself stays where it hit until the next job parks
  // it.
  bullet.BulletEffectEnable(false);
  for (LockOnBulletStruct& b : bulletStructArray)
    if (b.id == bullet.id) {
      b.currentState = LockOnBulletState::WAIT;
      break;
    }
}

void SinglePlayBattleLockOnWeapon::ALLBulletDelete() {
  for (LockOnBulletStruct& b : bulletStructArray) b.currentState = LockOnBulletState::WAIT;
  // Running the job here moves the waiting bullets to their parked position, which
  // HideParkedEffects then looks for.
  RunJob(engine::Time::deltaTime());
  HideParkedEffects();
}

bool SinglePlayBattleLockOnWeapon::isPressTheGrip() const { return inputManager && inputManager->dominantTriggerPress; }

void SinglePlayBattleLockOnWeapon::EndLockOn() {
  if (lockOnMarkerManager) lockOnMarkerManager->DeleteLockOnMarker();
}

bool SinglePlayBattleLockOnWeapon::IsFlying(int id) const {
  // An id with no record counts as not flying, so a hit from such a bullet is ignored.
  for (const LockOnBulletStruct& b : bulletStructArray)
    if (b.id == id) return b.currentState != LockOnBulletState::WAIT;
  return false;
}

int SinglePlayBattleLockOnWeapon::FlyingBulletCount() const {
  int n = 0;
  for (const LockOnBulletStruct& b : bulletStructArray) n += b.currentState != LockOnBulletState::WAIT;
  return n;
}

void SinglePlayBattleLockOnWeapon::RaceSceneUpdate() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  // Firing comes first, so a new bullet gets its target refreshed and its first move in the same
  // frame.
  UpdateLockOn(dt);
  for (LockOnBulletStruct& b : bulletStructArray) {
    if (b.currentState != LockOnBulletState::HOMING) continue;
    // Without a living target the bullet stops steering but can still hit another ghost on its
    // way.
    if (ghosts.isDead && ghosts.isDead(b.targetGhostID)) b.currentState = LockOnBulletState::STRAIHT;
    else if (ghosts.positionOf) b.targetGhostPosition = ghosts.positionOf(b.targetGhostID);
  }
  RunJob(dt);
  HideParkedEffects();
}

// IsHoming picks the job step for the whole pool, so one weapon never mixes the two kinds of
// bullet.
void SinglePlayBattleLockOnWeapon::RunJob(float dt) {
  RunPoolJob(BulletJob{bulletStructArray.data(), dt, IsHoming()}, bulletTransformAccessArray, jobHandle);
}

void SinglePlayBattleLockOnWeapon::HideParkedEffects() {
  for (auto& ref : bulletArray) {
    SinglePlayBattleLockOnBullet* b = ref.get();
    // Catches bullets whose flight time ran out: the step sets WAIT, the next job parks them, and
    // the look goes off here. Exact comparison works because waitPosition starts from this same
    // constant and is written unchanged.
    if (b && b->isAppereEffect && b->transform()->position().x == SinglePlayBattleLockOnBullet::kParkedCoordinate)
      b->BulletEffectEnable(false);
  }
}

// A weapon that overrides this without calling it has to archive the prefab and pool size itself.
void SinglePlayBattleLockOnWeapon::Fields(engine::Archive& ar) {
  ar("bulletPrefab", bulletPrefab);
  ar("bulletNum", bulletNum);
}

void SinglePlayBattleLockOnWeapon::OnDestroy() {
  if (!isInit) return;
  // The job writes into the record array, so it has to end before the records and transforms are
  // released.
  jobHandle.Complete();
  bulletStructArray.clear();
  bulletTransformAccessArray.Dispose();
}
