#include "race/items/ItemGenerateManager.h"

#include "engine/Registry.h"
#include "race/course/PassPoint.h"
#include "race/items/ItemGeneratePoint.h"

ENGINE_REGISTER_COMPONENT(ItemGenerateManager)

void ItemGenerateManager::Init(const std::vector<engine::Ref<PassPoint>>& passPoints) {
  allPassPointList = passPoints;
  InitItemGeneratePoint();
  LinkingPassPointWithItemGeneratePoint();
}
void ItemGenerateManager::InitItemGeneratePoint() {}
void ItemGenerateManager::GetAllItemGeneratePoint() {}
void ItemGenerateManager::LinkingPassPointWithItemGeneratePoint() {}
void ItemGenerateManager::DeployItem() {}
