/*
 * Gives the shared lock-on weapon its auto-aim values: a steering gain taken at set-up and a
 * launch at full speed straight from the wand to the ghost.
 */
#include "battle/ghosts/SinglePlayBattleAutoAimBulletManager.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

void SinglePlayBattleAutoAimBulletManager::Setup(const BattleLockOnWeaponSetup& setup) {
  // The auto-aim weapon's steering gain is the battle manager's setting.
  moveSpeedAcceleration = setup.autoAimBulletMoveSpeedAcceleration;
  // Runs last, so the base set-up already finds this weapon's gain in place.
  SinglePlayBattleLockOnWeapon::Setup(setup);
}

engine::Vector3 SinglePlayBattleAutoAimBulletManager::LaunchVelocity(engine::Vector3 ghostPosition) {
  if (!wand) return {};
  return (ghostPosition - wand->transform()->position()).normalized() * moveSpeedMax;
}

void SinglePlayBattleAutoAimBulletManager::Fields(engine::Archive& ar) {
  ar("autoAimBulletPrefab", bulletPrefab);
  ar("autoAimBulletNum", bulletNum);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleAutoAimBulletManager)
