#pragma once
// The shop's rows, read from the "Shop" worksheet by cell position (headings are not read).
// A worksheet that breaks the rows' rules (a short row, a cell that is not an integer, a
// repeated shop id, a broom or accessory row without its item) is refused whole and the rows
// stay as they were.
#include <filesystem>
#include <map>
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "engine/Enum.h"
#include "room/shop/ShopRow.h"

#define SHOP_CATEGORY_MEMBERS(X)                                                                        \
  X(Broom, 1) X(Mod, 2) X(Avatar, 3) X(MagicStone, 10) X(Broom_MagicStone, 11) X(Mod_MagicStone, 12) \
  X(Avatar_MagicStone, 13)

class ShopData : public MasterDataTable {
 public:
  ENGINE_ENUM_IN_CLASS(ShopCategory, int, SHOP_CATEGORY_MEMBERS)
  static constexpr int kColumns = 7;

  ShopData();
  bool operator==(const ShopData&) const = default;

  std::vector<ShopRow> shopRows;

  std::map<int, ShopRow> CreateDict() const;

  // The rows that a tab lists, in worksheet order: the same category, or every stone-priced
  // row for the magic-stone tab.
  static bool OnTab(ShopCategory tab, int rowCategory);
  // Rows of categories above MagicStone are bought and shown with stones.
  static bool PaidInMagicStone(int rowCategory) { return rowCategory > static_cast<int>(ShopCategory::MagicStone); }

  // The game's rows, read once from the shipped worksheet (assets/data/Shop.csv).
  static ShopData& Shipped();
  // Reads a worksheet file into `data`; false (with an error in the log) leaves it as it was.
  static bool LoadFile(const std::filesystem::path& path, ShopData& data);

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};

ENGINE_ENUM_TABLE(ShopData::ShopCategory, SHOP_CATEGORY_MEMBERS)
