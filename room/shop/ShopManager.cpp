/*
 * Sells shop rows against the save record and tells which tabs have something new. Init fills the
 * row map and finds the save and the currency panel, so it has to run before the other calls. The
 * public purchase calls, by id or by row, all end in Purchase, which checks first and writes last,
 * so a refused purchase leaves the record as it was. Results come back as the int codes of the
 * class, and the reasons for a refusal go to the log.
 */
#include "room/shop/ShopManager.h"

#include <string>

#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "room/quib/PlayerInfoQuibPart.h"
#include "room/shop/ShopItemData.h"

using Category = ShopData::ShopCategory;

namespace {
std::string CategoryName(int category) { return std::string(engine::EnumName(static_cast<Category>(category))); }

// Ownership is kept by item id whatever the currency, so both categories of a kind count as the
// same kind here.
bool SellsBroom(int c) { return c == static_cast<int>(Category::Broom) || c == static_cast<int>(Category::Broom_MagicStone); }
bool SellsMod(int c) { return c == static_cast<int>(Category::Mod) || c == static_cast<int>(Category::Mod_MagicStone); }
}  // namespace

// shopData must be set before CreateDict reads it. The map holds its own ShopRow values, so a
// later change to shopData->shopRows does not reach it: purchases by id read the map, the
// new-product check reads shopRows.
void ShopManager::Init() {
  if (isInit) return;
  if (!shopData) shopData = &ShopData::Shipped();
  shopRowDict_ = shopData->CreateDict();
  saveDataManager = GameInstance::SaveDataManager();
  playerInfo = engine::Ref<PlayerInfoQuibPart>(engine::FindObjectOfType<PlayerInfoQuibPart>(true));
  if (auto* refresh = engine::FindObjectOfType<RuntimeStatusUpdateFromSpreadSheetsService>(true))
    refresh->shopData = shopData;
  isInit = true;
}

// Has to pass before the purchases by id call at(), which throws on a missing key.
bool ShopManager::ValidateShopId(int shopId) {
  if (shopRowDict_.contains(shopId)) return true;
  engine::Debug::LogError(engine::Format("shopId が不正な値です:{0}", shopId));
  return false;
}

// Looks at ownership alone, not at price or currency. Without a save it answers OK, so a caller
// still has to check for the save itself.
int ShopManager::Validate(const ShopRow& row) {
  if (!saveDataManager) return OK;
  const bool owned = (SellsBroom(row.shopCategory) && saveDataManager->HasBroom(row.itemId)) ||
                     (SellsMod(row.shopCategory) && saveDataManager->HasAccessory(row.itemId));
  if (!owned) return OK;
  engine::Debug::LogWarning(engine::Format("既に所持しているアイテムです。 shopCategory:{0}, id:{1}, priceOmbraPo:{2}",
                                           CategoryName(row.shopCategory), row.itemId, row.priceOmbrahavenPoint));
  return AlreadyHave;
}

int ShopManager::PurchaseByOmbrahavenPoint(int shopId) {
  if (!ValidateShopId(shopId)) return BadRequest;
  return PurchaseByOmbrahavenPoint(shopRowDict_.at(shopId));
}

int ShopManager::PurchaseByMagicStone(int shopId) {
  if (!ValidateShopId(shopId)) return BadRequest;
  return PurchaseByMagicStone(shopRowDict_.at(shopId));
}

int ShopManager::PurchaseByOmbrahavenPoint(const ShopRow& row) { return Purchase(row, false); }
int ShopManager::PurchaseByMagicStone(const ShopRow& row) { return Purchase(row, true); }

// The order of checks decides which code the caller sees: wrong currency, already owned, no save,
// then too little money. A Broom_MagicStone row bought with points stops at the first check with
// BadRequest, even when the player owns the broom.
int ShopManager::Purchase(const ShopRow& row, bool magicStone) {
  const std::string category = CategoryName(row.shopCategory);
  // Only a broom or accessory bought with its own currency is granted; anything else would
  // take the price for nothing.
  const bool grants = magicStone ? row.shopCategory == static_cast<int>(Category::Broom_MagicStone) ||
                                       row.shopCategory == static_cast<int>(Category::Mod_MagicStone)
                                 : row.shopCategory == static_cast<int>(Category::Broom) ||
                                       row.shopCategory == static_cast<int>(Category::Mod);
  if (!grants) {
    engine::Debug::LogError(engine::Format(
        "この通貨では購入できない商品です。 shopCategory:{0}, id:{1}, priceOmbraPo:{2}, priceMagicStone:{3}", category,
        row.itemId, row.priceOmbrahavenPoint, row.priceMagicStone));
    return BadRequest;
  }
  // Validate lets a missing save through, which is why the null check follows it.
  if (const int valid = Validate(row); valid != OK) return valid;
  SaveDataManager* save = saveDataManager;
  if (!save) {
    engine::Debug::LogError("ShopManager: no save record to buy with");
    return BadRequest;
  }
  const bool enough = magicStone ? save->HasMagicStone(row.priceMagicStone) : save->HasOmbrahavenPoint(row.priceOmbrahavenPoint);
  if (!enough) {
    engine::Debug::LogWarning(engine::Format(
        magicStone ? "所持魔石が足りません。 shopCategory:{0}, id:{1}, priceOmbraPo:{2}, priceMagicStone:{3}"
                   : "所持オンポが足りません。 shopCategory:{0}, id:{1}, priceOmbraPo:{2}, priceMagicStone:{3}",
        category, row.itemId, row.priceOmbrahavenPoint, row.priceMagicStone));
    return Shortage;
  }
  // The currency check above left only broom and accessory rows, so a row that is not an accessory
  // is a broom.
  if (SellsMod(row.shopCategory)) save->SetAccessoryStatus(row.itemId, SaveDataManager::StatusHave);
  else save->SetBroomStatus(row.itemId, SaveDataManager::StatusHave);
  // Paying is adding a negative amount: a price of 300 adds -300.
  if (magicStone) save->AddMagicStone(-row.priceMagicStone);
  else save->AddOmbrahavenPoint(-row.priceOmbrahavenPoint);
  // Runs after the payment so that the panel shows the new balance.
  UpdateView();
  engine::Debug::Log(engine::Format("購入完了 shopCategory:{0}, id:{1}, priceOmbraPo:{2}, priceMagicStone:{3}", category,
                                    row.itemId, row.priceOmbrahavenPoint, row.priceMagicStone));
  return OK;
}

// Index 0 of the currency pair is Ombrahaven points and index 1 is magic stones. Does nothing when
// the panel or the save is absent.
void ShopManager::UpdateView() {
  PlayerInfoQuibPart* info = playerInfo.get();
  if (!info || !saveDataManager) return;
  const auto currency = saveDataManager->GetCurrency();
  info->SetOmbrahavenPointText(currency[0]);
  info->SetMagicStoneText(currency[1]);
}

// Compares the highest cleared stage now with the one stored when the shop was last closed. With
// last 3 and max 5 the rows are tested against that span; with both at 5 nothing was cleared
// since, and the result is empty.
std::vector<ShopData::ShopCategory> ShopManager::GetNewProductShopCategories() {
  std::vector<Category> tabs;
  if (!saveDataManager || !shopData) return tabs;
  const int last = saveDataManager->GetShopLastOpenedClearStageNum();
  const int max = saveDataManager->MaxClearStageNumber();
  if (last >= max) return tabs;
  for (Category tab : {Category::Broom, Category::Mod, Category::MagicStone}) {
    for (const ShopRow& row : shopData->shopRows) {
      if (ShopData::OnTab(tab, row.shopCategory) && ShopItemData::IsNew(row, last, max)) {
        tabs.push_back(tab);
        // One new row is enough, so a tab enters the result at most once.
        break;
      }
    }
  }
  return tabs;
}

ENGINE_REGISTER_COMPONENT(ShopManager)
