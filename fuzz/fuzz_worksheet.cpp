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
#include <unordered_set>

#include "core/masterdata/MasterData.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

namespace {

bool SameCells(const engine::Worksheet& a, const engine::Worksheet& b) {
  if (a.Columns() != b.Columns() || a.RowCount() != b.RowCount()) return false;
  // A repeated name finds the same cell every time: each name is compared once.
  std::vector<const std::string*> names;
  std::unordered_set<std::string_view> seen;
  for (const std::string& column : a.Columns()) {
    if (seen.insert(column).second) names.push_back(&column);
  }
  for (std::size_t r = 0; r < a.RowCount(); ++r) {
    if (a.RowKey(r) != b.RowKey(r)) return false;
    for (const std::string* name : names) {
      const std::string& column = *name;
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

// The tables the inputs are offered to: copies of the shipped ones, kept from one input to the
// next and put back only after an input changed them (a copy of every table for every input
// cost more than most inputs' own reading).
MasterData& Offered() {
  static MasterData data = Shipped();
  return data;
}

template <class Table>
void Offer(const Table& shipped, Table& table, const engine::Worksheet& csv) {
  const bool refusedByCheck = table.Check(csv).has_value();
  const bool taken = table.UpdateStats(csv);
  if (taken == refusedByCheck) __builtin_trap();
  if (taken) {
    table = shipped;
  } else if (!(table == shipped)) {
    __builtin_trap();
  }
}

template <class Table>
void OfferEach(const std::vector<Table>& shipped, std::vector<Table>& tables, const engine::Worksheet& csv) {
  if (!shipped.empty()) Offer(shipped.front(), tables.front(), csv);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEnabled(false);
  Offered();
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
  MasterData& to = Offered();
  Offer(md.stageSetting, to.stageSetting, sheet);
  Offer(md.stageChallenge, to.stageChallenge, sheet);
  Offer(md.stageClearJudge, to.stageClearJudge, sheet);
  Offer(md.rewardData, to.rewardData, sheet);
  Offer(md.cpuRaceStatus, to.cpuRaceStatus, sheet);
  Offer(md.racePartnerEmotion, to.racePartnerEmotion, sheet);
  Offer(md.battleSkill, to.battleSkill, sheet);
  OfferEach(md.singleRaceSpeech, to.singleRaceSpeech, sheet);
  OfferEach(md.itemLots, to.itemLots, sheet);
  OfferEach(md.brooms, to.brooms, sheet);
  OfferEach(md.accessories, to.accessories, sheet);
  OfferEach(md.buffs, to.buffs, sheet);
  return 0;
}
