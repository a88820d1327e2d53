/*
 * Runs the pool behind the auto-aim weapon. Init prepares the lock-on part and builds records,
 * transforms and components that share an index. Update handles lock-on first and then moves the
 * pool, while firing claims a waiting record and a hit or timeout gives it back. The record's
 * state alone says whether a bullet is free.
 */
#include "battle/timedhunt/SinglePlayHuntAutoAimBulletManager.h"

#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "battle/weapons/BulletPool.h"
#include "battle/weapons/LockOnSelection.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayHuntAutoAimBulletManager::Init(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts,
                                              MagicGageManager* gauge, const std::vector<engine::Ref<GameObject>>& list,
                                              SinglePlayHuntLockOnMarkerManager* markers) {
  InitLockOn(hunt, ghosts, gauge, list, markers);
  BulletPool<AutoAimBulletStruct, SinglePlayHuntAutoAimBullet>::Build(
      "SinglePlayHuntAutoAimBulletManager", autoAimBulletPrefab, autoAimBulletNum, {9999, 9999, 9999}, 0,
      autoAimBulletStructArray, autoAimBulletTransformAccessArray, autoAimBulletArray,
      [](int i) {
        // The id equals the index, and the component below gets the same number.
        AutoAimBulletStruct r;
        r.id = i;
        return r;
      },
      [&](SinglePlayHuntAutoAimBullet& b, int i) { b.Init(i, this, ghosts); });
  isInit = true;
}

void SinglePlayHuntAutoAimBulletManager::Update() {
  if (!Running()) return;
  const float dt = engine::Time::deltaTime();
  // Runs before the pool job, so a bullet launched during this call already moves in the same
  // frame.
  UpdateLockOn(dt);
  RunPoolJob(BulletJob{autoAimBulletStructArray.data(), dt}, autoAimBulletTransformAccessArray, jobHandle);
}

void SinglePlayHuntAutoAimBulletManager::FireAutoAimBulletToLockOnGhost() {
  for (const auto& ghost : enemyInLockOnAreaList) FireAutoAimBullet(ghost.get());
}

void SinglePlayHuntAutoAimBulletManager::FireAutoAimBullet(GameObject* ghost) {
  if (!ghost || !wand) return;
  // A ghost can die between being locked and being fired at, so its state is looked up by the id
  // in its name.
  if (ghostManager && ghostManager->IsGhostDead(LockOnSelection::GhostIdOf(ghost->name()))) return;
  for (size_t i = 0; i < autoAimBulletStructArray.size(); ++i) {
    AutoAimBulletStruct& b = autoAimBulletStructArray[i];
    // The first waiting bullet is taken; when all are in flight, the shot is dropped.
    if (b.currentState != AutoAimBulletState::WAIT || !autoAimBulletArray[i]) continue;
    const Vector3 from = wand->transform()->position();
    b.currentState = AutoAimBulletState::FIRE;
    // The direction is fixed at launch: a ghost at offset (3, 0, 4) gives (0.6, 0, 0.8), and speed
    // 30 makes that (18, 0, 24).
    b.moveVector = (ghost->transform()->position() - from).normalized() * autoAimBulletSpeed;
    b.elapsedTimeSinceLaunch = 0;
    // Without this the flight would start from the waiting spot.
    autoAimBulletArray[i]->transform()->SetPosition(from);
    return;
  }
}

void SinglePlayHuntAutoAimBulletManager::AutoAimBulletDelete(SinglePlayHuntAutoAimBullet& bullet) {
  for (AutoAimBulletStruct& b : autoAimBulletStructArray)
    if (b.id == bullet.id) {
      // The flight time is left as it is, because the next launch resets it.
      b.currentState = AutoAimBulletState::WAIT;
      break;
    }
}

bool SinglePlayHuntAutoAimBulletManager::IsFlying(int id) const {
  for (const AutoAimBulletStruct& b : autoAimBulletStructArray)
    if (b.id == id) return b.currentState != AutoAimBulletState::WAIT;
  // An unknown id counts as not flying, so its contacts are ignored.
  return false;
}

int SinglePlayHuntAutoAimBulletManager::FlyingBulletCount() const {
  int n = 0;
  for (const AutoAimBulletStruct& b : autoAimBulletStructArray) n += b.currentState != AutoAimBulletState::WAIT;
  return n;
}

void SinglePlayHuntAutoAimBulletManager::Fields(engine::Archive& ar) {
  SinglePlayHuntLockOnWeapon::Fields(ar);
  ar("autoAimBulletPrefab", autoAimBulletPrefab);
  ar("autoAimBulletNum", autoAimBulletNum);
  ar("autoAimBulletSpeed", autoAimBulletSpeed);
}

void SinglePlayHuntAutoAimBulletManager::OnDestroy() {
  if (!isInit) return;
  // The job must be done with the transforms before their array is released.
  jobHandle.Complete();
  autoAimBulletTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntAutoAimBulletManager)
