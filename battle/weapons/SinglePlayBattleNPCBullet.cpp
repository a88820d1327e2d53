/*
 * Steps one bullet that can steer towards the player, and reports its hit on the player to the
 * manager. An NPCBulletStruct holds the flight: in HOMING the velocity is bent towards
 * targetPlayerPosition, in WAIT the bullet is put at its waiting spot, and otherwise it keeps its
 * last velocity.
 */
#include "battle/weapons/SinglePlayBattleNPCBullet.h"

#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"
#include "engine/Registry.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/physics/Collider.h"

void SinglePlayBattleNPCBullet::Init(int index, SinglePlayBattleNPCBulletManager* manager, engine::GameObject* p) {
  id = index;
  npcBulletManager = manager;
  player = p;
  BulletEffectEnable(false);
}
void SinglePlayBattleNPCBullet::BulletEffectEnable(bool isActive) {
  if (bulletEffect) bulletEffect->SetActive(isActive);
  isAppereEffect = isActive;
}
void SinglePlayBattleNPCBullet::NPCBulletTransformUpdate(NPCBulletStruct& b, engine::TransformAccess& transform,
                                                         float dt) {
  if (b.currentState == NPCBulletState::WAIT) {
    transform.SetPosition(b.waitPosition);
    return;
  }
  if (b.currentState == NPCBulletState::HOMING) {
    // The push does not grow with distance: with a top speed of 20 and an acceleration of 2, a
    // 0.02 s frame adds 0.8 towards the target. The cap below keeps the sum of pushes from passing
    // the top speed.
    b.moveVector += (b.targetPlayerPosition - transform.position()).normalized() * b.moveSpeedMax *
                    b.moveSpeedAcceleration * dt;
    if (b.moveVector.magnitude() >= b.moveSpeedMax) b.moveVector = b.moveVector.normalized() * b.moveSpeedMax;
  }
  transform.SetPosition(transform.position() + b.moveVector * dt);
  const engine::Vector3 heading = b.moveVector.normalized();
  if (heading != engine::Vector3{}) transform.SetRotation(engine::Quaternion::LookRotation(heading, engine::Vector3::up()));
  if (b.elapsedTimeSinceLaunch >= b.EFFECTIVE_TIME) {
    b.currentState = NPCBulletState::WAIT;
    b.elapsedTimeSinceLaunch = 0;
  } else {
    b.elapsedTimeSinceLaunch += dt;
  }
}

void SinglePlayBattleNPCBullet::OnTriggerEnter(engine::Collider& other) {
  SinglePlayBattleNPCBulletManager* manager = npcBulletManager.get();
  // Only the player object's own collider: a child's (the broom, the hands) is no hit.
  if (!manager || !player || other.gameObject() != player.get()) return;
  // A bullet whose time ran out stays where it is until the next step, and must not hit from
  // there.
  if (!manager->IsFlying(id)) return;
  manager->BulletAndPlayerCollision(*this);
}
void SinglePlayBattleNPCBullet::Fields(engine::Archive& ar) { ar("bulletEffect", bulletEffect); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleNPCBullet)
