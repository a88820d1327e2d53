/*
 * Turns a worksheet into shop rows and swaps them in only after the whole sheet has passed.
 * LoadFile reads the file and hands the sheet to UpdateStats; Read builds and checks the rows in a
 * local vector, looking up item ids in MasterData. Shipped runs this once, on first use, and then
 * shares the one table.
 */
#include "room/shop/ShopData.h"

#include <set>
#include <string>

#include "core/masterdata/MasterData.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace {
// The spreadsheet document's alias (see MasterDataSheets.h).
constexpr const char* kShopSheet = "shop";

engine::WorksheetError RowError(const engine::Worksheet& sheet, std::size_t position, std::string column,
                                std::string message) {
  // The position counts data rows from zero; adding 2 allows for the header and for counting from
  // one, so position 0 is reported as row 2.
  return engine::WorksheetError{sheet.Name(), std::to_string(position + 2), std::move(column), std::move(message)};
}
}  // namespace

ShopData::ShopData() : MasterDataTable(kShopSheet, "Shop") {}

std::map<int, ShopRow> ShopData::CreateDict() const {
  std::map<int, ShopRow> dict;
  // emplace keeps the first row of a repeated id.
  for (const ShopRow& row : shopRows) dict.emplace(row.shopId, row);
  return dict;
}

// The stone tab takes categories 11 to 13 but not 10, its own number. Other tabs need an exact
// match, so a row of category 11 is not on the Broom tab.
bool ShopData::OnTab(ShopCategory tab, int rowCategory) {
  if (tab == ShopCategory::MagicStone) return PaidInMagicStone(rowCategory);
  return rowCategory == static_cast<int>(tab);
}

std::optional<engine::WorksheetError> ShopData::Read(const engine::Worksheet& sheet, bool commit) {
  const auto& columns = sheet.Columns();
  // A wider header is accepted; only the first kColumns columns are read.
  if (columns.size() < kColumns)
    return engine::WorksheetError{sheet.Name(), "", "",
                                  "every row needs " + std::to_string(kColumns) + " cells, the header has " +
                                      std::to_string(columns.size())};
  std::vector<ShopRow> rows(sheet.RowCount());
  std::set<int> ids;
  const MasterData& md = MasterData::Instance();
  for (std::size_t p = 0; p < sheet.RowCount(); ++p) {
    std::int32_t cells[kColumns];
    for (int c = 0; c < kColumns; ++c) {
      // A row shorter than the header reads as empty cells, which are not integers.
      const std::string* text = sheet.CellAt(p, columns[c]);
      const auto value = text ? engine::Worksheet::ParseInt(*text) : std::nullopt;
      if (!value) return RowError(sheet, p, columns[c], "not an integer: '" + (text ? *text : std::string()) + "'");
      cells[c] = *value;
    }
    ShopRow& row = rows[p];
    // Filled by position, so the cells must follow the order of ShopRow's members.
    row = ShopRow{cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]};
    if (!ids.insert(row.shopId).second)
      return RowError(sheet, p, columns[0], "shop id " + std::to_string(row.shopId) + " is repeated");
    const auto category = static_cast<ShopCategory>(row.shopCategory);
    const bool broom = category == ShopCategory::Broom || category == ShopCategory::Broom_MagicStone;
    const bool mod = category == ShopCategory::Mod || category == ShopCategory::Mod_MagicStone;
    // Avatar rows and rows of an unlisted category pass without an item lookup.
    if ((broom && !md.FindBroom(row.itemId)) || (mod && !md.FindAccessory(row.itemId)))
      return RowError(sheet, p, columns[2],
                      std::string(broom ? "no broom" : "no accessory") + " has the id " + std::to_string(row.itemId));
  }
  // Without `commit` the sheet is only checked and the held rows stay.
  if (commit) shopRows = std::move(rows);
  return std::nullopt;
}

bool ShopData::LoadFile(const std::filesystem::path& path, ShopData& data) {
  auto result = engine::Worksheet::Load(path, data.associatedWorksheet);
  // Warnings are logged even when the load then fails.
  for (const auto& w : result.warnings) engine::Debug::LogWarning("Worksheet 'Shop': " + w);
  if (!result.sheet) {
    engine::Debug::LogError("Shop rows not loaded: " + result.error->ToString());
    return false;
  }
  return data.UpdateStats(*result.sheet);
}

ShopData& ShopData::Shipped() {
  // A static local is initialised once. If the load fails, the table stays without rows and later
  // calls do not try again.
  static ShopData data = [] {
    ShopData d;
    LoadFile(engine::Application::AssetsPath() / "data" / "Shop.csv", d);
    return d;
  }();
  return data;
}
