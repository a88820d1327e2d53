#pragma once
// The shop's rules in the private room: buying a row with either currency, and which tabs
// carry a new-product mark. A purchase changes the save record in memory only; it reaches the
// file with the next save.
#include <map>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "room/shop/ShopData.h"

class PlayerInfoQuibPart;
class SaveDataManager;

class ShopManager : public engine::Component {
 public:
  static constexpr int OK = 200;
  static constexpr int BadRequest = 400;
  static constexpr int AlreadyHave = 3621;
  static constexpr int Shortage = 3622;

  // The rows; the shipped worksheet's when the scene leaves it unset.
  ShopData* shopData = nullptr;
  bool isInit = false;
  SaveDataManager* saveDataManager = nullptr;
  engine::Ref<PlayerInfoQuibPart> playerInfo;

  // Once only: the map by shop id, the save, the mascot's currency panel; hands the rows to
  // the debug refresh service when the scene has one.
  void Init();
  bool ValidateShopId(int shopId);
  // OK, or AlreadyHave when the row sells a broom or accessory the player owns.
  int Validate(const ShopRow& row);
  int PurchaseByOmbrahavenPoint(int shopId);
  int PurchaseByOmbrahavenPoint(const ShopRow& row);
  int PurchaseByMagicStone(int shopId);
  int PurchaseByMagicStone(const ShopRow& row);
  void UpdateView();
  // In the order Broom, Mod, MagicStone.
  std::vector<ShopData::ShopCategory> GetNewProductShopCategories();

  std::map<int, ShopRow>& ShopRowDict() { return shopRowDict_; }
  void SetShopRowDict(std::map<int, ShopRow> dict) { shopRowDict_ = std::move(dict); }

 private:
  int Purchase(const ShopRow& row, bool magicStone);
  std::map<int, ShopRow> shopRowDict_;
};
