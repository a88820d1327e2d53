#pragma once
// The homing lock-on weapon of hunt stages: each bullet bursts out of the wand in a random direction around the view, brakes and curves onto its ghost.
#include "battle/ghosts/SinglePlayBattleHomingBullet.h"
#include "battle/ghosts/SinglePlayBattleLockOnWeapon.h"

class SinglePlayBattleHomingBulletManager : public SinglePlayBattleLockOnWeapon {
 public:
  using HomingBulletStruct = LockOnBulletStruct;
  using HomingBulletState = LockOnBulletState;

  static constexpr float kBurstAngle = 60.0f;
  float homingBulletInitialSpeed = 150;
  SinglePlayBattleHomingBulletManager() { moveSpeedAcceleration = 10; moveSpeedDeceleration = 5; }

  int WeaponBulletType() const override { return 2; }
  void Setup(const BattleLockOnWeaponSetup& setup) override;
  void FireHomingBulletToLockOnGhost(bool isPartner) { FireBulletToLockOnGhost(isPartner); }
  void FireHomingBullet(engine::GameObject* ghost, bool isPartner) { FireBulletAt(ghost, isPartner); }
  void HomingBulletDelete(SinglePlayBattleLockOnBullet& bullet) { BulletDelete(bullet); }
  void ALLHomingBulletDelete() { ALLBulletDelete(); }
  void Fields(engine::Archive& ar) override;

 protected:
  engine::Vector3 LaunchVelocity(engine::Vector3 ghostPosition) override;
  bool IsHoming() const override { return true; }
  const char* OwnerName() const override { return "SinglePlayBattleHomingBulletManager"; }
  void BuildPool() override { BuildPoolOf<SinglePlayBattleHomingBullet>(); }
};
