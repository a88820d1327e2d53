#include "race/items/ItemLotService.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "flight/magic/PlayerMagicManager.h"
#include "flight/move/MagicBroomMove.h"

ENGINE_REGISTER_COMPONENT(ItemLotService)

void ItemLotService::Fields(engine::Archive& ar) {
  ar("itemLot1st", lotName1st_);
  ar("itemLot1stHard", lotNameHard_);
  ar("itemLot1stVeryHard", lotNameVeryHard_);
}
void ItemLotService::Start() {}
void ItemLotService::OnTriggerEnter(engine::Collider&) {}
const ItemLot& ItemLotService::GetCurrentRankLot() const { return itemLot1st; }
int ItemLotService::rotItem(const ItemLot&, bool) const { return static_cast<int>(ItemLot::ITEM::MUSHROOM_DASH); }
void ItemLotService::DestroyThis() { engine::Object::Destroy(gameObject()); }
void ItemLotService::PlayerCheck(engine::GameObject*) {}
void ItemLotService::RacerCheck(engine::GameObject*) {}
void ItemLotService::MultiPlayerCheck(engine::GameObject*) {}
void ItemLotService::ResolveLots() {}
