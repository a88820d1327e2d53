/*
 * Moves lock-on bullets and reports their hits. The static steps work on a pooled record and its
 * transform from inside the weapon's job, while the component handles the effect and the trigger
 * on the same bullet, tied to its record by id. A record goes from WAIT to HOMING at launch,
 * perhaps to STRAIHT when its ghost dies, and back to WAIT on a hit or at the end of its flight
 * time.
 */
#include "battle/ghosts/SinglePlayBattleLockOnBullet.h"

#include "battle/ghosts/SinglePlayBattleLockOnWeapon.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/physics/Collider.h"

using engine::Vector3;

void SinglePlayBattleLockOnBullet::Init(int index, SinglePlayBattleLockOnWeapon* manager,
                                        InterfaceRef<BattleGhostField> ghosts) {
  id = index;
  lockOnWeapon = manager;
  ghostManager = ghosts;
  BulletEffectEnable(false);
}

void SinglePlayBattleLockOnBullet::BulletEffectEnable(bool isActive) {
  if (bulletEffect) bulletEffect->SetActive(isActive);
  // The flag follows the request even when no effect object is set; the weapon reads it to find
  // bullets whose look must still be switched off.
  isAppereEffect = isActive;
}

namespace {

void Steer(SinglePlayBattleLockOnBullet::LockOnBulletStruct& b, Vector3 position, float dt) {
  // Acceleration is a multiple of the top speed: with 120, 10 and a step of 0.02 s, 24 units per
  // second are added towards the ghost.
  b.moveVector += (b.targetGhostPosition - position).normalized() * b.moveSpeedMax * b.moveSpeedAcceleration * dt;
  if (b.moveVector.magnitude() >= b.moveSpeedMax) b.moveVector = b.moveVector.normalized() * b.moveSpeedMax;
}

void Fly(SinglePlayBattleLockOnBullet::LockOnBulletStruct& b, engine::TransformAccess& t, float dt) {
  t.SetPosition(t.position() + b.moveVector * dt);
  const Vector3 heading = b.moveVector.normalized();
  // A bullet with no velocity has no heading to look along, so it keeps its last rotation.
  if (heading != Vector3{}) t.SetRotation(engine::Quaternion::LookRotation(heading, Vector3::up()));
  // The time is tested before it is advanced: with a limit of 10 s and steps of 0.25 s, forty
  // steps count up to 10 and the forty-first ends the flight.
  if (b.elapsedTimeSinceLaunch >= b.EFFECTIVE_TIME) {
    // Parked by the next frame's job.
    b.currentState = SinglePlayBattleLockOnBullet::LockOnBulletState::WAIT;
    b.elapsedTimeSinceLaunch = 0;
  } else {
    b.elapsedTimeSinceLaunch += dt;
  }
}

}  // namespace

void SinglePlayBattleLockOnBullet::AutoAimBulletTransformUpdate(LockOnBulletStruct& b, engine::TransformAccess& t,
                                                                float dt) {
  if (b.currentState == LockOnBulletState::WAIT) {
    t.SetPosition(b.waitPosition);
    return;
  }
  // A STRAIHT bullet skips steering and keeps its last velocity.
  if (b.currentState == LockOnBulletState::HOMING) Steer(b, t.position(), dt);
  Fly(b, t, dt);
}

void SinglePlayBattleLockOnBullet::HomingBulletTransformUpdate(LockOnBulletStruct& b, engine::TransformAccess& t,
                                                               float dt) {
  if (b.currentState == LockOnBulletState::WAIT) {
    t.SetPosition(b.waitPosition);
    b.elapsedTimeSinceLaunch = 0;
    return;
  }
  if (b.currentState == LockOnBulletState::HOMING) {
    // Braking takes a share of the whole velocity, so the old sideways motion fades and the path
    // bends to the ghost. With a deceleration of 5 and a step of 0.02 s, 90% of the velocity is
    // left.
    b.moveVector = b.moveVector - b.moveVector * b.moveSpeedDeceleration * dt;
    Steer(b, t.position(), dt);
  }
  Fly(b, t, dt);
}

void SinglePlayBattleLockOnBullet::OnTriggerEnter(engine::Collider& other) {
  SinglePlayBattleLockOnWeapon* manager = lockOnWeapon.get();
  engine::GameObject* target = other.gameObject();
  if (!manager || !target) return;
  // A spent bullet waits for the next job to park it; until then it hits nothing more.
  if (!manager->IsFlying(id)) return;
  // Anything that is not a ghost target leaves the bullet flying.
  if (auto ghost = InterfaceOn<BattleGhostTarget>(target)) {
    if (ghostManager) ghostManager->BulletHitsGhost(*ghost.get());
    manager->BulletDelete(*this);
  }
}

void SinglePlayBattleLockOnBullet::Fields(engine::Archive& ar) { ar("bulletEffect", bulletEffect); }
