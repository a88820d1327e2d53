#include "battle/core/SinglePlayBattleManager.h"

#include "battle/weapons/SinglePlayBattleBulletManager.h"
#include "battle/weapons/SinglePlayBattleLaserPointer.h"
#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"
#include "core/masterdata/MasterData.h"
#include "engine/Registry.h"
#include "engine/render/ParticleSystem.h"

void SinglePlayBattleManager::SetNPCBulletParameter(float speed, float size) {
  npcBulletMoveSpeedMax = speed;
  npcBulletSize = size;
}

void SinglePlayBattleManager::Init(int raceType, SingleRacePartner* partner) {}
void SinglePlayBattleManager::GameStart() {}
void SinglePlayBattleManager::GameEnd() {}
void SinglePlayBattleManager::PlayerWarpStart() {}
void SinglePlayBattleManager::PlayerWarpEnd() {}
void SinglePlayBattleManager::RaceSceneUpdate() {}
void SinglePlayBattleManager::KillGhost(GhostType) {}
void SinglePlayBattleManager::GhostPop() {}
void SinglePlayBattleManager::PlayWandBulletFireEffect() {}
SinglePlayBattleNPCBulletManager* SinglePlayBattleManager::GetNPCBulletManager() const {
  return npcBulletManager.get();
}
InterfaceRef<BattleKillBoard> SinglePlayBattleManager::HuntUI() const {
  return InterfaceOn<BattleKillBoard>(huntUIManger.get());
}
BattleWeaponDefaults SinglePlayBattleManager::WeaponDefaults() const {
  return {bulletSpeedDefault, bulletSizeDefault, bulletFireIntervalDefault, bulletFireNumDefault,
          bulletFireAngleDefault};
}
void SinglePlayBattleManager::SetBattleSkillParameter() {}
void SinglePlayBattleManager::TotallingOfBattleSkill() {}
void SinglePlayBattleManager::PartnerAttack() {}
bool SinglePlayBattleManager::ActiveWeaponIsReadyToFire() const { return false; }
const BattleSkill& SinglePlayBattleManager::Skills() const {
  return battleSkill ? *battleSkill : MasterData::Instance().battleSkill;
}
void SinglePlayBattleManager::SetUpPlainBullets() {}
void SinglePlayBattleManager::SetUpLockOnMarkers() {}
void SinglePlayBattleManager::SetUpLockOnWeapon(BulletType) {}
void SinglePlayBattleManager::SetUpNPCBullets() {}
void SinglePlayBattleManager::PartnerShot() {}

void SinglePlayBattleManager::Fields(engine::Archive& ar) {
  ar("bulletFireIntervalDefault", bulletFireIntervalDefault);
  ar("bulletSpeedDefault", bulletSpeedDefault);
  ar("bulletSizeDefault", bulletSizeDefault);
  ar("bulletFireAngleDefault", bulletFireAngleDefault);
  ar("bulletFireNumDefault", bulletFireNumDefault);
  ar("lockOnMarkerTime", lockOnMarkerTime);
  ar("lockOnAngle", lockOnAngle);
  ar("lockOnRange", lockOnRange);
  ar("autoAimBulletMoveSpeedAcceleration", autoAimBulletMoveSpeedAcceleration);
  ar("partnerAttackRateAtGhostPop", partnerAttackRateAtGhostPop);
  ar("numOfKillForGhostWhenPartnerActs", numOfKillForGhostWhenPartnerActs);
  ar("huntUIManger", huntUIManger);
  ar("wandBulletFireEffect", wandBulletFireEffect);
  ar("laserPointerPrefab", laserPointerPrefab);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleManager)
