#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"

#include "engine/Registry.h"

void SinglePlayBattleNPCBulletManager::Init(SinglePlayBattleManager*, DealMagicEffectManager*, float, float, float) {}
void SinglePlayBattleNPCBulletManager::GameStart() { isGameStart = true; }
void SinglePlayBattleNPCBulletManager::GameEnd() {
  isGameEnd = true;
  ALLNPCBulletDelete();
}
void SinglePlayBattleNPCBulletManager::RaceSceneUpdate() {}
void SinglePlayBattleNPCBulletManager::FireNPCBullet(NPCBulletType, engine::Vector3) {}
void SinglePlayBattleNPCBulletManager::BulletAndPlayerCollision(SinglePlayBattleNPCBullet&) {}
void SinglePlayBattleNPCBulletManager::NPCBulletDelete(SinglePlayBattleNPCBullet&) {}
void SinglePlayBattleNPCBulletManager::ALLNPCBulletDelete() {}
int SinglePlayBattleNPCBulletManager::FlyingBulletCount() const { return 0; }
void SinglePlayBattleNPCBulletManager::Fields(engine::Archive& ar) {
  ar("npcBulletPrefab", npcBulletPrefab);
  ar("npcBulletNum", npcBulletNum);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}
void SinglePlayBattleNPCBulletManager::OnDestroy() {}
void SinglePlayBattleNPCBulletManager::NPCBulletJob::Execute(int index, engine::TransformAccess& t) const {
  SinglePlayBattleNPCBullet::NPCBulletTransformUpdate(bullets[index], t, deltaTime);
}
void SinglePlayBattleNPCBulletManager::RunJob(float) {}
void SinglePlayBattleNPCBulletManager::HideParkedEffects() {}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleNPCBulletManager)
