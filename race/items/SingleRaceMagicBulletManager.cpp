#include "race/items/SingleRaceMagicBulletManager.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "flight/magic/MagicGageManager.h"

ENGINE_REGISTER_COMPONENT(SingleRaceMagicBulletManager)

void SingleRaceMagicBulletManager::Fields(engine::Archive& ar) {
  ar("TimeToCompleteReloadNum", multiBattleItemStatus.TimeToCompleteReloadNum);
  ar("BulletVelocity", multiBattleItemStatus.BulletVelocity);
  ar("BulletSize", multiBattleItemStatus.BulletSize);
}
void SingleRaceMagicBulletManager::Update() {}
void SingleRaceMagicBulletManager::Init(engine::GameObject* p, MagicGageManager* m) {
  player = p;
  magicGageManager = m;
}
void SingleRaceMagicBulletManager::SetMultiBattleItemStatus() {}
void SingleRaceMagicBulletManager::RaceEnd() { isRaceEnd = true; }
void SingleRaceMagicBulletManager::BulletFiring() {}
engine::GameObject* SingleRaceMagicBulletManager::GetObjectInAllChildren(engine::GameObject*, std::string_view) {
  return nullptr;
}
void SingleRaceMagicBulletManager::GetChildren(engine::GameObject*, std::vector<engine::GameObject*>&) {}
