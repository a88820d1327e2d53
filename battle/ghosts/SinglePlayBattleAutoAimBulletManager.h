/*
 * Fits the shared lock-on weapon to auto-aim bullets. The firing and deleting methods forward to
 * the base class, which calls back through the overrides for the launch velocity, the bullet type
 * and the pool.
 */
#pragma once
// The auto-aim lock-on weapon of hunt stages: each bullet starts straight at its ghost and steers towards it.
#include "battle/ghosts/SinglePlayBattleAutoAimBullet.h"
#include "battle/ghosts/SinglePlayBattleLockOnWeapon.h"

class SinglePlayBattleAutoAimBulletManager : public SinglePlayBattleLockOnWeapon {
 public:
  using AutoAimBulletStruct = LockOnBulletStruct;
  using AutoAimBulletState = LockOnBulletState;

  // The field belongs to the base class, so its default is set in the constructor; a value read by
  // Fields replaces it.
  SinglePlayBattleAutoAimBulletManager() { moveSpeedDeceleration = 0.1f; }

  int WeaponBulletType() const override { return 1; }
  void Setup(const BattleLockOnWeaponSetup& setup) override;
  void FireAutoAimBulletToLockOnGhost(bool isPartner) { FireBulletToLockOnGhost(isPartner); }
  void FireAutoAimBullet(engine::GameObject* ghost, bool isPartner) { FireBulletAt(ghost, isPartner); }
  void AutoAimBulletDelete(SinglePlayBattleLockOnBullet& bullet) { BulletDelete(bullet); }
  void ALLAutoAimBulletDelete() { ALLBulletDelete(); }
  void Fields(engine::Archive& ar) override;

 protected:
  engine::Vector3 LaunchVelocity(engine::Vector3 ghostPosition) override;
  bool IsHoming() const override { return false; }
  const char* OwnerName() const override { return "SinglePlayBattleAutoAimBulletManager"; }
  void BuildPool() override { BuildPoolOf<SinglePlayBattleAutoAimBullet>(); }
};
