/*
 * Supplies what sets the homing weapon apart from the shared lock-on weapon: the launch velocity
 * and the archive keys. Targeting, firing, the pool and the per-frame job stay in the base class,
 * which asks LaunchVelocity for a start velocity on each shot.
 */
#include "battle/ghosts/SinglePlayBattleHomingBulletManager.h"

#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

void SinglePlayBattleHomingBulletManager::Setup(const BattleLockOnWeaponSetup& setup) {
  SinglePlayBattleLockOnWeapon::Setup(setup);
}

engine::Vector3 SinglePlayBattleHomingBulletManager::LaunchVelocity(engine::Vector3 ghostPosition) {
  // A burst in a random direction around the view; the steering finds the ghost.
  const float x = engine::Random::Range(-kBurstAngle, kBurstAngle);
  const float y = engine::Random::Range(-kBurstAngle, kBurstAngle);
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* view = camera ? camera->gameObject() : cameraObject.get();
  // With neither a main camera nor a head camera the burst is centred on world forward.
  const engine::Vector3 forward = view ? view->transform()->forward() : engine::Vector3::forward();
  (void)ghostPosition;
  // The angles turn about the world axes, not the view's. The default launch speed of 150 may
  // exceed moveSpeedMax; the first homing step caps it.
  return engine::Quaternion::Euler({x, y, 0}) * forward * homingBulletInitialSpeed;
}

void SinglePlayBattleHomingBulletManager::Fields(engine::Archive& ar) {
  ar("homingBulletPrefab", bulletPrefab);
  // The base Fields is not called, so the pool settings are stored under these homing names alone.
  ar("homingBulletNum", bulletNum);
  ar("homingBulletInitialSpeed", homingBulletInitialSpeed);
  ar("moveSpeedAcceleration", moveSpeedAcceleration);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleHomingBulletManager)
