/*
 * Runs a fixed pool of homing bullets: a swing detected by the base class claims idle records,
 * Update feeds them their ghosts' positions, and a transform job moves them. A record's state
 * alone tells whether its bullet is in use, and it returns to WAIT through a hit or a timeout.
 * Records, transforms and bullet components share one index, so the three arrays must stay in
 * step.
 */
#include "battle/timedhunt/SinglePlayHuntHomingBulletManager.h"

#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "battle/weapons/BulletPool.h"
#include "battle/weapons/LockOnSelection.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayHuntHomingBulletManager::Init(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts,
                                             MagicGageManager* gauge, const std::vector<engine::Ref<GameObject>>& list,
                                             SinglePlayHuntLockOnMarkerManager* markers) {
  InitLockOn(hunt, ghosts, gauge, list, markers);
  BulletPool<HomingBulletStruct, SinglePlayHuntHomingBullet>::Build(
      "SinglePlayHuntHomingBulletManager", homingBulletPrefab, homingBulletNum, {9999, 9999, 9999}, 0,
      homingBulletStructArray, homingBulletTransformAccessArray, homingBulletArray,
      [this](int i) {
        // Speeds are copied into the record here, so changing the manager's settings after Init
        // does not affect these bullets.
        HomingBulletStruct r;
        r.id = i;
        r.moveSpeedMax = moveSpeedMax;
        r.moveSpeedAcceleration = moveSpeedAcceleration;
        r.moveSpeedDeceleration = moveSpeedDeceleration;
        return r;
      },
      [&](SinglePlayHuntHomingBullet& b, int i) { b.Init(i, this, ghosts); });
  isInit = true;
}

void SinglePlayHuntHomingBulletManager::Update() {
  if (!Running()) return;
  const float dt = engine::Time::deltaTime();
  UpdateLockOn(dt);
  // Runs after UpdateLockOn, so a bullet fired this frame gets its ghost's position before the job
  // steers it; otherwise it would head for the target of its previous flight.
  for (HomingBulletStruct& b : homingBulletStructArray) {
    if (b.currentState != HomingBulletState::HOMING || !ghostManager) continue;
    if (ghostManager->IsGhostDead(b.targetGhostID)) b.currentState = HomingBulletState::STRAIHT;
    else b.targetGhostPosition = ghostManager->GetGhostPosition(b.targetGhostID);
  }
  RunPoolJob(BulletJob{homingBulletStructArray.data(), dt}, homingBulletTransformAccessArray, jobHandle);
}

void SinglePlayHuntHomingBulletManager::FireHomingBulletToLockOnGhost() {
  // Each ghost claims its own bullet; once the pool is used up, the remaining ghosts get none.
  for (const auto& ghost : enemyInLockOnAreaList) FireHomingBullet(ghost.get());
}

void SinglePlayHuntHomingBulletManager::FireHomingBullet(GameObject* ghost) {
  if (!ghost || !wand) return;
  const int id = LockOnSelection::GhostIdOf(ghost->name());
  // A ghost can die between lock-on and swing; no bullet is spent on it.
  if (ghostManager && ghostManager->IsGhostDead(id)) return;
  for (size_t i = 0; i < homingBulletStructArray.size(); ++i) {
    HomingBulletStruct& b = homingBulletStructArray[i];
    if (b.currentState != HomingBulletState::WAIT || !homingBulletArray[i]) continue;
    b.currentState = HomingBulletState::HOMING;
    b.targetGhostID = id;
    // A bullet deleted and fired again before the job has parked it would otherwise keep the time
    // of its last flight.
    b.elapsedTimeSinceLaunch = 0;
    const float x = engine::Random::Range(-kBurstAngle, kBurstAngle);
    const float y = engine::Random::Range(-kBurstAngle, kBurstAngle);
    b.moveVector = engine::Quaternion::Euler({x, y, 0}) * wand->transform()->forward() * homingBulletInitialSpeed;
    // The record holds no current position, so the launch point must go into the transform;
    // without this the bullet would start from where it was parked.
    homingBulletArray[i]->transform()->SetPosition(wand->transform()->position());
    return;
  }
}

void SinglePlayHuntHomingBulletManager::HomingBulletDelete(SinglePlayHuntHomingBullet& bullet) {
  for (HomingBulletStruct& b : homingBulletStructArray)
    if (b.id == bullet.id) {
      b.currentState = HomingBulletState::WAIT;
      break;
    }
}

bool SinglePlayHuntHomingBulletManager::IsFlying(int id) const {
  for (const HomingBulletStruct& b : homingBulletStructArray)
    if (b.id == id) return b.currentState != HomingBulletState::WAIT;
  // An unknown id counts as not flying, so OnTriggerEnter drops the contact.
  return false;
}

int SinglePlayHuntHomingBulletManager::FlyingBulletCount() const {
  int n = 0;
  for (const HomingBulletStruct& b : homingBulletStructArray) n += b.currentState != HomingBulletState::WAIT;
  return n;
}

void SinglePlayHuntHomingBulletManager::Fields(engine::Archive& ar) {
  SinglePlayHuntLockOnWeapon::Fields(ar);
  ar("homingBulletPrefab", homingBulletPrefab);
  ar("homingBulletNum", homingBulletNum);
  ar("homingBulletInitialSpeed", homingBulletInitialSpeed);
  ar("moveSpeedMax", moveSpeedMax);
  ar("moveSpeedAcceleration", moveSpeedAcceleration);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

void SinglePlayHuntHomingBulletManager::OnDestroy() {
  if (!isInit) return;
  // Wait for the job before its transform array is disposed.
  jobHandle.Complete();
  homingBulletTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntHomingBulletManager)
