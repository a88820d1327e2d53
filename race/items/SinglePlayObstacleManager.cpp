#include "race/items/SinglePlayObstacleManager.h"

#include "engine/Registry.h"
#include "flight/magic/DealMagicEffectManager.h"

ENGINE_REGISTER_COMPONENT(SinglePlayObstacleManager)

SinglePlayObstacleManager::~SinglePlayObstacleManager() = default;
void SinglePlayObstacleManager::Init(DealMagicEffectManager* d) {
  dealMagicEffectManager = d;
  InitObstacle();
  isInit = true;
  isGameStart = true;
}
void SinglePlayObstacleManager::RaceSceneUpdate() {}
void SinglePlayObstacleManager::GameStart() { isGameStart = true; }
void SinglePlayObstacleManager::GameEnd() { isGameEnd = true; }
void SinglePlayObstacleManager::RegisterAllObstaclesInArray() {}
void SinglePlayObstacleManager::InitObstacle() {}
void SinglePlayObstacleManager::UpdateJobSystem() {}
void SinglePlayObstacleManager::OnDestroy() {}
void SinglePlayObstacleManager::Release() {}
