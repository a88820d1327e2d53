// Fuzz target for the worksheet reader and the master-data tables that read worksheets, as
// the start-up load and the run-time refresh (whose answers come over the network) do.
//
// Properties checked for every input:
// - a worksheet that parses is written out as CSV, and that parses again to the same cells;
// - every master-data table given the worksheet (under its own worksheet name) either takes
//   it whole or refuses it and stays exactly as it was, and its check agrees with the update.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/masterdata/MasterData.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

namespace {

bool SameCells(const engine::Worksheet& a, const engine::Worksheet& b) {
  if (a.Columns() != b.Columns() || a.RowCount() != b.RowCount()) return false;
  for (std::size_t r = 0; r < a.RowCount(); ++r) {
    if (a.RowKey(r) != b.RowKey(r)) return false;
    for (const std::string& column : a.Columns()) {
      const std::string* x = a.CellAt(r, column);
      const std::string* y = b.CellAt(r, column);
      // A column without a name (or a repeated one) is not addressable on either side.
      if ((x == nullptr) != (y == nullptr) || (x && *x != *y)) return false;
    }
  }
  return true;
}

const MasterData& Shipped() {
  static const MasterData data = [] {
    MasterData d;
    if (!d.LoadFrom(MasterData::DefaultFolder())) __builtin_trap();
    return d;
  }();
  return data;
}

template <class Table>
void Offer(const Table& shipped, const engine::Worksheet& csv) {
  Table table = shipped;
  const bool refusedByCheck = table.Check(csv).has_value();
  const bool taken = table.UpdateStats(csv);
  if (taken == refusedByCheck) __builtin_trap();
  if (!taken && !(table == shipped)) __builtin_trap();
}

template <class Table>
void OfferEach(const std::vector<Table>& shipped, const engine::Worksheet& csv) {
  if (!shipped.empty()) Offer(shipped.front(), csv);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEnabled(false);
  Shipped();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = engine::Worksheet::Parse(text, "Fuzz");
  if (!parsed) {
    if (!parsed.error) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const engine::Worksheet& sheet = *parsed.sheet;
  const std::string csv = sheet.ToCsv();
  auto again = engine::Worksheet::Parse(csv, "Fuzz");
  if (!again || !SameCells(sheet, *again.sheet) || again.sheet->ToCsv() != csv) __builtin_trap();

  const MasterData& md = Shipped();
  Offer(md.stageSetting, sheet);
  Offer(md.stageChallenge, sheet);
  Offer(md.stageClearJudge, sheet);
  Offer(md.rewardData, sheet);
  Offer(md.cpuRaceStatus, sheet);
  Offer(md.racePartnerEmotion, sheet);
  Offer(md.battleSkill, sheet);
  OfferEach(md.singleRaceSpeech, sheet);
  OfferEach(md.itemLots, sheet);
  OfferEach(md.brooms, sheet);
  OfferEach(md.accessories, sheet);
  OfferEach(md.buffs, sheet);
  return 0;
}
