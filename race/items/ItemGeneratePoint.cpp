#include "race/items/ItemGeneratePoint.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "race/course/PassPoint.h"
#include "race/items/ItemLotService.h"

ENGINE_REGISTER_COMPONENT(ItemGeneratePoint)

void ItemGeneratePoint::Fields(engine::Archive& ar) {
  ar("itemDeployNum", itemDeployNum);
  ar("itemDeployRadiusNum", itemDeployRadiusNum);
  ar("itemDeployAngleNum", itemDeployAngleNum);
}
void ItemGeneratePoint::Update() {}
void ItemGeneratePoint::Init() { isInit = true; }
void ItemGeneratePoint::FirstDeployItem() {}
void ItemGeneratePoint::CheckRemainingItems() {}
void ItemGeneratePoint::RegenerateItem(ItemClass&) {}
ItemLotService* ItemGeneratePoint::GetItem() { return nullptr; }
void ItemGeneratePoint::ListShuffle(std::vector<ItemClass>&) {}
ItemLotService* ItemGeneratePoint::MakeBox(engine::Vector3) { return nullptr; }
