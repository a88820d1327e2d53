/*
 * Steps one pooled bullet and settles what it hits. The flight lives in a BulletStruct that the
 * transform job passes to BulletTransformUpdate, while the component handles triggers and the
 * look, and reaches its record only through the manager, by id. A hit or a spent flight time
 * merely sets the record to WAIT; the next job step then moves the bullet to its waiting spot.
 * Without a manager from Init, triggers are ignored.
 */
#include "battle/weapons/SinglePlayBattleBullet.h"

#include "battle/core/SameBits.h"
#include "battle/weapons/SinglePlayBattleBulletManager.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "battle/weapons/BattleRacerNumber.h"
#include "core/masterdata/ItemLot.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/physics/Collider.h"

void SinglePlayBattleBullet::Init(int index, SinglePlayBattleBulletManager* manager,
                                  InterfaceRef<BattleGhostField> ghosts, DealMagicEffectManager* deal) {
  id = index;
  singlePlayBattleBulletManager = manager;
  ghostManager = ghosts;
  dealMagicEffectManager = deal;
  BulletEffectEnable(false);
}

void SinglePlayBattleBullet::BulletEffectEnable(bool isActive) {
  if (bulletEffect) bulletEffect->SetActive(isActive);
  isAppereEffect = isActive;
  // The manager scans its own flags when hiding looks, so an unreported change would leave a
  // parked bullet's look on.
  if (SinglePlayBattleBulletManager* manager = singlePlayBattleBulletManager.get()) manager->BulletEffectShown(id, isActive);
}

void SinglePlayBattleBullet::BulletTransformUpdate(BulletStruct& bullet, engine::TransformAccess& transform,
                                                   float deltaTime) {
  if (bullet.currentState == BulletState::WAIT) {
    transform.SetPosition(bullet.waitPosition);
    return;
  }
  transform.SetPosition(transform.position() + bullet.moveVector * deltaTime);
  // The rotation is worked out again only when the velocity differs from the one it was made for.
  // A zero velocity has no heading, so faces turns false and the transform keeps the rotation it
  // had.
  if (!bullet.hasFacing || !SameBits(bullet.moveVector, bullet.facedMoveVector)) {
    const engine::Vector3 heading = bullet.moveVector.normalized();
    bullet.facedMoveVector = bullet.moveVector;
    bullet.hasFacing = true;
    bullet.faces = heading != engine::Vector3{};
    if (bullet.faces) bullet.facing = engine::Quaternion::LookRotation(heading, engine::Vector3::up());
  }
  if (bullet.faces) transform.SetRotation(bullet.facing);
  if (bullet.elapsedTimeSinceLaunch >= bullet.EFFECTIVE_TIME) {
    // Parked by the next frame's job.
    bullet.currentState = BulletState::WAIT;
    bullet.elapsedTimeSinceLaunch = 0;
  } else {
    bullet.elapsedTimeSinceLaunch += deltaTime;
  }
}

void SinglePlayBattleBullet::OnTriggerEnter(engine::Collider& other) {
  SinglePlayBattleBulletManager* manager = singlePlayBattleBulletManager.get();
  engine::GameObject* target = other.gameObject();
  if (!manager || !target) return;
  // A spent bullet waits for the next job to park it; until then it hits nothing more.
  if (!manager->IsFlying(id)) return;
  // The ghost check comes first and returns, so one touch never counts as both a ghost and a racer
  // hit.
  if (auto ghost = InterfaceOn<BattleGhostTarget>(target)) {
    if (ghostManager) ghostManager->BulletHitsGhost(*ghost.get());
    manager->BulletDelete(*this);
    return;
  }
  if (int racer = BattleRacerNumber(target); racer > 0) {
    engine::Debug::Log(engine::Format("Wand bullet {0} hit racer {1}", id, racer));
    if (dealMagicEffectManager) dealMagicEffectManager->UseMagic(static_cast<int>(ItemLot::ITEM::BULLET), racer);
    manager->BulletDelete(*this);
  }
}

void SinglePlayBattleBullet::Fields(engine::Archive& ar) { ar("bulletEffect", bulletEffect); }

ENGINE_REGISTER_COMPONENT(SinglePlayBattleBullet)
