#pragma once
// One row of a shop tab's list, and the rules that decide whether a row is listed, for sale
// or new at a cleared-stage count.
#include <string>

#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/ui/ListView.h"
#include "room/shop/ShopData.h"

#define SHOP_ITEM_STATE_MEMBERS(X) X(Hidden, -1) X(Unlock, 0) X(Lock, 1) X(Purchased, 2)

struct ShopItemData : engine::ListItemData {
  ENGINE_ENUM_IN_CLASS(State, int, SHOP_ITEM_STATE_MEMBERS)
  static constexpr const char* TemplateName = "PF_ShopList_ListItem";

  ShopItemData() { templateName = TemplateName; }

  int index = 0;
  int shopId = 0;
  State state = State::Hidden;
  int itemId = 0;
  ShopData::ShopCategory itemCategory = ShopData::ShopCategory::Broom;
  std::string itemName;
  int rank = 0;
  engine::Color bgColor;
  bool isNew = false;
  bool isPurchased = false;

  // The state of a row at cleared-stage count `max`. Unlocking wins over not yet being
  // visible, owning over both; a row never listed stays hidden even when owned.
  static State StateOf(const ShopRow& row, int max, bool isPurchased);
  // Shown since the shop was last closed at count `last`.
  static bool IsNew(const ShopRow& row, int last, int max) {
    return last < row.visibleStageId && row.visibleStageId <= max;
  }
};

ENGINE_ENUM_TABLE(ShopItemData::State, SHOP_ITEM_STATE_MEMBERS)
