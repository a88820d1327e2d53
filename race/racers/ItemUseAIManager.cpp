#include "race/racers/ItemUseAIManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ItemUseAIManager)

bool ItemUseAIManager::thinkItemUseTiming(int itemID, float t, int m, bool s) {
  switch (itemID) {
    case 1: return s && t >= 3.0f;
    case 2: return t >= 4.0f;
    case 3: return s && t >= 3.0f;
    case 4: return s && m >= 30;
    default: return false;
  }
}
bool ItemUseAIManager::IsApproachedTheItemGeneratePoint(SingleRaceCPU&) { return false; }
void ItemUseAIManager::AimForItem(SingleRaceCPU&) {}
bool ItemUseAIManager::IsPassedTargetItemGeneratePoint(SingleRaceCPU&) { return true; }
void ItemUseAIManager::TryUseMagic(SingleRaceCPU&) {}
void ItemUseAIManager::UseDebuffMagic(SingleRaceCPU&) {}
void ItemUseAIManager::AttackToPlayer(SingleRaceCPU&) {}
bool ItemUseAIManager::IsPossibleToAttackToPlayer(SingleRaceCPU&) { return false; }
void ItemUseAIManager::ReadyToBulletFiring(SingleRaceCPU&) {}
void ItemUseAIManager::BulletFiring(SingleRaceCPU&, int) {}
void ItemUseAIManager::DrawTimeIntervalForAttackToPlayer(SingleRaceCPU&) {}
void ItemUseAIManager::InitAttackToPlayer(SingleRaceCPU&) {}
