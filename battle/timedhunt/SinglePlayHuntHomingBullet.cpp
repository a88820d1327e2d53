/*
 * Flies a pooled bullet from its record and turns a trigger contact into a ghost hit. The flight
 * step is static and sees only the record and the transform; the component carries an id, by which
 * the manager finds the matching record.
 */
#include "battle/timedhunt/SinglePlayHuntHomingBullet.h"

#include "battle/timedhunt/SinglePlayHuntHomingBulletManager.h"
#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"

void SinglePlayHuntHomingBullet::Init(int index, SinglePlayHuntHomingBulletManager* manager,
                                      SinglePlayHuntGhostManager* ghosts) {
  id = index;
  homingBulletManager = manager;
  ghostManager = ghosts;
}

void SinglePlayHuntHomingBullet::HomingBulletTransformUpdate(HomingBulletStruct& b, engine::TransformAccess& t,
                                                             float dt) {
  if (b.currentState == HomingBulletState::WAIT) {
    t.SetPosition(b.waitPosition);
    b.elapsedTimeSinceLaunch = 0;
    return;
  }
  if (b.currentState == HomingBulletState::HOMING) {
    // Acceleration is added to the velocity, so the bullet curves towards the ghost; at 200 and dt
    // 0.02 each step adds 4 units per second.
    b.moveVector += (b.targetGhostPosition - t.position()).normalized() * b.moveSpeedAcceleration * dt;
    if (b.moveVector.magnitude() >= b.moveSpeedMax) b.moveVector = b.moveVector.normalized() * b.moveSpeedMax;
  }
  t.SetPosition(t.position() + b.moveVector * dt);
  // Applies to STRAIHT as well, so a bullet that lost its ghost still returns to the pool.
  if (b.elapsedTimeSinceLaunch >= b.EFFECTIVE_TIME) {
    b.currentState = HomingBulletState::WAIT;
    b.elapsedTimeSinceLaunch = 0;
  } else {
    b.elapsedTimeSinceLaunch += dt;
  }
}

void SinglePlayHuntHomingBullet::OnTriggerEnter(engine::Collider& other) {
  SinglePlayHuntHomingBulletManager* manager = homingBulletManager.get();
  auto* ghost = other.gameObject() ? other.gameObject()->GetComponent<SinglePlayHuntGhostCollider>() : nullptr;
  // A bullet already returned to WAIT is ignored, so touching two ghosts at once hits only the
  // first.
  if (!manager || !ghost || !manager->IsFlying(id)) return;
  if (ghostManager) ghostManager->BulletHitsGhost(*ghost);
  manager->HomingBulletDelete(*this);
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntHomingBullet)
