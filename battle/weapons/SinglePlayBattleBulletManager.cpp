#include "battle/weapons/SinglePlayBattleBulletManager.h"

#include "engine/Registry.h"

void SinglePlayBattleBulletManager::SetExternalParameter(const TotallingOfBattleSkillStruct& t) {
  bulletSpeed = t.bulletSpeed;
  bulletSize = t.bulletSize;
  bulletFireInterval = t.bulletFireInterval;
  numOfBulletFire = t.bulletFireNum;
  bulletFireAngle = t.bulletFireAngle;
}
void SinglePlayBattleBulletManager::Init(SinglePlayBattleManager*, InterfaceRef<BattleGhostField>, MagicGageManager*,
                                         DealMagicEffectManager*, SingleRacePartner*) {}
void SinglePlayBattleBulletManager::GameStart() { isGameStart = true; }
void SinglePlayBattleBulletManager::GameEnd() {
  isGameEnd = true;
  ALLBulletDelete();
}
void SinglePlayBattleBulletManager::RaceSceneUpdate() {}
void SinglePlayBattleBulletManager::FireBullet(bool) {}
void SinglePlayBattleBulletManager::BulletDelete(SinglePlayBattleBullet&) {}
void SinglePlayBattleBulletManager::ALLBulletDelete() {}
std::vector<engine::Vector3> SinglePlayBattleBulletManager::FanPointLocalPositions(int, float) { return {}; }
int SinglePlayBattleBulletManager::FlyingBulletCount() const { return 0; }
void SinglePlayBattleBulletManager::Fields(engine::Archive& ar) {
  ar("bulletPrefab", bulletPrefab);
  ar("bulletNum", bulletNum);
  ar("DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP", DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP);
}
void SinglePlayBattleBulletManager::OnDestroy() {}
void SinglePlayBattleBulletManager::BulletJob::Execute(int index, engine::TransformAccess& t) const {
  SinglePlayBattleBullet::BulletTransformUpdate(bullets[index], t, deltaTime);
}
void SinglePlayBattleBulletManager::BuildFan(engine::GameObject*, bool) {}
void SinglePlayBattleBulletManager::RunJob(float) {}
void SinglePlayBattleBulletManager::HideParkedEffects() {}
void SinglePlayBattleBulletManager::Vibrate(int, float) {}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleBulletManager)
