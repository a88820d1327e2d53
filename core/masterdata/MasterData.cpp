/*
 * Loads every master-data table from a folder of CSV files and hands out one shared, changeable
 * set of them. LoadFrom picks a loader by the shape of each table: column arrays are sized from
 * the sheet first, keyed lists are rebuilt row by row, and a single row is read in place. The
 * default folder is read once into a constant copy; the shared instance starts as a duplicate of
 * it and returns to it on an engine reset. Lookups and pointer lists refer to elements inside the
 * tables, so they depend on the vectors staying as they are.
 */
#include "core/masterdata/MasterData.h"

#include <optional>
#include <set>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

namespace {

std::optional<engine::Worksheet> LoadSheet(const std::filesystem::path& folder, const std::string& worksheet) {
  const auto path = folder / (worksheet + ".csv");
  auto result = engine::Worksheet::Load(path, worksheet);
  // Warnings are logged before the result is tested, so they also appear when the load failed.
  for (const auto& w : result.warnings) engine::Debug::LogWarning("Worksheet '" + worksheet + "': " + w);
  if (!result.sheet) {
    engine::Debug::LogError("Master data not loaded: " + result.error->ToString());
    return std::nullopt;
  }
  // The sheet is a member of a local, which a plain return would copy, so the move is explicit.
  return std::move(result.sheet);
}

// Fixed-length column arrays: one entry per worksheet row.
template <class T>
bool LoadFixed(const std::filesystem::path& folder, T& table) {
  auto sheet = LoadSheet(folder, table.associatedWorksheet);
  if (!sheet) return false;
  // Resizing happens on a copy: a failed read then leaves the table with its old length as well as
  // its old values. The size must be set before UpdateStats, because readers such as CPURaceStatus
  // take their row count from the array.
  T next(table);
  next.Resize(sheet->RowCount());
  if (!next.UpdateStats(*sheet)) return false;
  table = std::move(next);
  return true;
}

// Column arrays with a row count.
template <class T>
bool LoadCounted(const std::filesystem::path& folder, T& table) {
  auto sheet = LoadSheet(folder, table.associatedWorksheet);
  if (!sheet) return false;
  T next(table);
  // The new row count is set on the copy, so a failed read cannot leave it beside the old arrays.
  next.numberOfRow = static_cast<std::int32_t>(sheet->RowCount());
  if (!next.UpdateStats(*sheet)) return false;
  table = std::move(next);
  return true;
}

// Keyed rows: one asset per worksheet row, keyed by the row's key. Rows with an empty or
// repeated key are left out with an error; the first row of a key is kept.
template <class T>
bool LoadKeyed(const std::filesystem::path& folder, std::vector<T>& list) {
  // The worksheet name comes from a default-built asset because the list may still be empty.
  const std::string worksheet = T().associatedWorksheet;
  auto sheet = LoadSheet(folder, worksheet);
  if (!sheet) return false;
  std::vector<T> next;
  std::set<std::string, std::less<>> seen;
  bool ok = true;
  for (std::size_t i = 0; i < sheet->RowCount(); ++i) {
    const std::string key(sheet->RowKey(i));
    if (key.empty()) {
      engine::Debug::LogError("Worksheet '" + worksheet + "': row " + std::to_string(i + 1) +
                              " has no key and is left out");
      // A row left out here or below is logged but does not turn the result false; only a missing
      // sheet or a failed read does.
      continue;
    }
    if (!seen.insert(key).second) {
      engine::Debug::LogError("Worksheet '" + worksheet + "': the key '" + key +
                              "' appears twice; the first row is kept");
      continue;
    }
    T asset(key);
    if (!asset.UpdateStats(*sheet)) {
      // One unreadable row rejects the whole list, so the old list stays complete instead of being
      // mixed or cut short.
      ok = false;
      break;
    }
    next.push_back(std::move(asset));
  }
  if (!ok) return false;
  // Replaces the vector's elements, so pointers taken into the old list must not be used
  // afterwards.
  list = std::move(next);
  return true;
}

// A single keyed row: the asset's own key selects it.
template <class T>
bool LoadRow(const std::filesystem::path& folder, T& row) {
  auto sheet = LoadSheet(folder, row.associatedWorksheet);
  // No copy is needed here: nothing is resized, and UpdateStats itself changes the row completely
  // or not at all.
  return sheet && row.UpdateStats(*sheet);
}

// The pointers are not owned and hold only while the list is neither reallocated nor replaced.
template <class T>
std::vector<T*> Pointers(std::vector<T>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (auto& item : list) out.push_back(&item);
  return out;
}

// Compares the ID as a number, returns the first match in list order, and gives null when there is
// none.
template <class T>
const T* FindById(const std::vector<T>& list, int id) {
  for (const auto& item : list) {
    if (engine::Worksheet::ParseInt(item.ID) == id) return &item;
  }
  return nullptr;
}

}  // namespace

std::filesystem::path MasterData::DefaultFolder() { return engine::Application::AssetsPath() / "data"; }

namespace {
// The tables as shipped, read once; the shared instance starts from them.
const MasterData& Shipped() {
  // A table's reader must not call MasterData::Instance(), since that would enter this
  // initialisation again while it is still running.
  static const MasterData shipped = [] {
    MasterData md;
    md.LoadFrom(MasterData::DefaultFolder());
    return md;
  }();
  return shipped;
}
// Lets a reset that comes before the first use of the shared tables skip them, rather than load
// them only to overwrite them.
bool g_instanceMade = false;
// What a refresh or a test changed in the shared tables lasts until the next engine reset.
const engine::ResetHook kResetTables{"MasterData", [] {
                                       if (g_instanceMade) MasterData::Instance() = Shipped();
                                     }};
}  // namespace

MasterData& MasterData::Instance() {
  // Holds its own copy, so in-place changes never reach the shipped tables that a reset restores.
  static MasterData instance = [] {
    g_instanceMade = true;
    return Shipped();
  }();
  return instance;
}

// On first use Instance() loads the default folder before this one is read, so a table that fails
// here keeps its shipped values.
bool MasterData::Reload(const std::filesystem::path& folder) { return Instance().LoadFrom(folder); }

bool MasterData::LoadFrom(const std::filesystem::path& folder) {
  bool ok = true;
  // The &= operator does not short-circuit, so each table is tried even after an earlier one
  // failed, and all the errors reach the log in one run.
  ok &= LoadCounted(folder, stageSetting);
  ok &= LoadFixed(folder, stageChallenge);
  ok &= LoadFixed(folder, stageClearJudge);
  ok &= LoadFixed(folder, rewardData);
  ok &= LoadFixed(folder, cpuRaceStatus);
  ok &= LoadCounted(folder, racePartnerEmotion);
  ok &= LoadFixed(folder, battleSkill);
  ok &= LoadKeyed(folder, singleRaceSpeech);
  ok &= LoadKeyed(folder, itemLots);
  ok &= LoadKeyed(folder, brooms);
  ok &= LoadKeyed(folder, accessories);
  ok &= LoadKeyed(folder, buffs);
  ok &= LoadRow(folder, multiBattleSettings);
  ok &= LoadKeyed(folder, multiBattleItemStatuses);
  return ok;
}

const ItemLot* MasterData::FindItemLot(std::string_view situationName) const {
  for (const auto& lot : itemLots) {
    if (lot.situationName == situationName) return &lot;
  }
  return nullptr;
}

const BuffStatus* MasterData::FindBuff(int magicKind) const { return FindById(buffs, magicKind); }
const BroomStatus* MasterData::FindBroom(int id) const { return FindById(brooms, id); }
const AccessoryStatus* MasterData::FindAccessory(int id) const { return FindById(accessories, id); }

const MultiBattleItemStatus* MasterData::FindMultiBattleItemStatus(std::string_view name) const {
  for (const auto& row : multiBattleItemStatuses)
    if (row.itemName == name) return &row;
  return nullptr;
}

std::vector<BroomStatus*> MasterData::BroomPointers() { return Pointers(brooms); }
std::vector<AccessoryStatus*> MasterData::AccessoryPointers() { return Pointers(accessories); }
std::vector<BuffStatus*> MasterData::BuffPointers() { return Pointers(buffs); }
std::vector<SingleRaceSpeech*> MasterData::SpeechPointers() { return Pointers(singleRaceSpeech); }
std::vector<ItemLot*> MasterData::ItemLotPointers() { return Pointers(itemLots); }
std::vector<MultiBattleItemStatus*> MasterData::MultiBattleItemStatusPointers() { return Pointers(multiBattleItemStatuses); }
