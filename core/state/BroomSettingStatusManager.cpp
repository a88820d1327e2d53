/*
 * Keeps the ids of the equipped broom and accessories, checks them against the master rows and
 * works out three flight values from them. Awake takes the rows and builds the maps; Start then
 * loads the ids from the save record and computes. The maps serve the row lookups, while
 * calcStatus scans the row arrays directly. A set that fails the check is replaced and written
 * back to the save, so even a call that asks for the values can change the record.
 */
#include "core/state/BroomSettingStatusManager.h"

#include <string>

#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Worksheet.h"

ENGINE_REGISTER_COMPONENT(BroomSettingStatusManager)

using engine::Debug;

namespace {

// A row id as the maps key it: an unsigned 8-bit number in decimal.
std::optional<std::uint8_t> ByteId(const std::string& id) {
  const auto v = engine::Worksheet::ParseInt(id);
  // The range is tested before the cast, because 256 would otherwise wrap to 0, the id of an empty
  // slot.
  if (!v || *v < 0 || *v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

// Compares as numbers, not as text; an id that does not parse equals nothing.
bool IdEquals(const std::string& id, int value) {
  const auto v = engine::Worksheet::ParseInt(id);
  return v && *v == value;
}

// Clears the map first, so it can be rebuilt at any time. The map holds the caller's pointers and
// owns no rows, so the rows must outlive it. Null rows are skipped without a log line.
template <class Row>
void BuildByteMap(const std::vector<Row*>& rows, std::map<std::uint8_t, Row*>& map, const char* what) {
  map.clear();
  for (Row* row : rows) {
    if (!row) continue;
    const auto key = ByteId(row->ID);
    if (!key) {
      Debug::LogError(std::string(what) + " row with the id '" + row->ID + "' is left out: not a number 0 to 255");
      continue;
    }
    if (!map.emplace(*key, row).second) {
      Debug::LogError(std::string(what) + " id " + std::to_string(*key) + " appears twice; the first row is kept");
    }
  }
}

}  // namespace

void BroomSettingStatusManager::Awake() {
  auto& md = MasterData::Instance();
  // Each source is filled in only when it is unset, so rows assigned before the component wakes
  // stay in use.
  if (broomStatusArray.empty()) broomStatusArray = md.BroomPointers();
  if (accessoryStatusArray.empty()) accessoryStatusArray = md.AccessoryPointers();
  if (!battleSkill) battleSkill = &md.battleSkill;
  BuildMaps();
}

void BroomSettingStatusManager::BuildMaps() {
  BuildByteMap(broomStatusArray, broomStatusDict, "Broom");
  BuildByteMap(accessoryStatusArray, accessoryStatusDict, "Accessory");
  battleSkillDict.clear();
  if (!battleSkill) return;
  // The table is stored as separate columns. The shortest one sets the count, so no column is read
  // past its end.
  const std::size_t rows = std::min({battleSkill->id.size(), battleSkill->skill_id.size(),
                                     battleSkill->bulletType.size(), battleSkill->bulletSpeed.size(),
                                     battleSkill->bulletSize.size(), battleSkill->bulletFireInterval.size(),
                                     battleSkill->numOfBulletFire.size(), battleSkill->bulletFireAngle.size()});
  for (std::size_t i = 0; i < rows; ++i) {
    BattleSkillRow row = battleSkill->CreateBattleSkillRow(static_cast<int>(i));
    // Unlike the other two maps, this one stores copies of the rows; a later change to the table
    // shows up only after BuildMaps runs again.
    if (!battleSkillDict.emplace(row.skill_id, row).second) {
      Debug::LogError("Battle skill id " + std::to_string(row.skill_id) + " appears twice; the first row is kept");
    }
  }
}

void BroomSettingStatusManager::Start() { Init(); }

SaveDataManager* BroomSettingStatusManager::FindSaveManager() {
  if (!savedData) savedData = engine::FindObjectOfType<SaveDataManager>(true);
  return savedData.get();
}

void BroomSettingStatusManager::Init() {
  FindSaveManager();
  // Called directly, not left to calcStatus, which loads only while isLoaded is false. This is
  // what lets a second Init pick up a new save record.
  LoadEquipedBroomSettings();
  calcStatus();
}

void BroomSettingStatusManager::LoadEquipedBroomSettings() {
  SaveDataManager* save = FindSaveManager();
  if (!save) {
    Debug::LogError("BroomSettingStatusManager: no SaveDataManager; the equipped set cannot be loaded");
    // isLoaded stays false here, so the next calcStatus tries to load again.
    return;
  }
  const auto ids = save->GetBroomAndAccessorySet__DEBUGMODE();
  // A list of another length leaves the ids as they were. On a first load the broom id is then
  // still 0, which the check below resets.
  if (ids.size() == 6) {
    equipedBroomID = ids[0];
    for (int i = 0; i < kSlotCount; ++i) equipedAccessoryIDArray[i] = ids[i + 1];
  }
  CheckBroomAndAccessoryID();
  Debug::Log("<color=lime>装備しているホウキとアクセサリのID番号のロードが完了しました</color>");
  // Set after the check, so subscribers see ids that have already been repaired.
  isLoaded.SetValue(true);
}

bool BroomSettingStatusManager::CheckBroomAndAccessoryID() {
  bool valid = true;
  const auto brooms = broomStatusArray.size();
  // The test is against the number of rows, not a lookup by id, so it relies on ids running from 1
  // without gaps: with 20 brooms, 1 to 20 pass. Zero is refused for the broom but allowed for a
  // slot, where it means empty.
  if (equipedBroomID == 0 || equipedBroomID > brooms) {
    Debug::LogError(engine::Format(
        "ホウキIDが不正,もしくは初回起動のためホウキIDを補正. broomStatusArray.Length:{0}, equipedBroomID:{1}", brooms,
        static_cast<int>(equipedBroomID)));
    valid = false;
  }
  const auto accessories = accessoryStatusArray.size();
  for (int i = 0; i < kSlotCount; ++i) {
    if (equipedAccessoryIDArray[i] > accessories) {
      Debug::LogError(engine::Format("アクセサリIDが不正. accessoryStatusArray.Length:{0}, equipedAccessoryID[{1}]:{2}",
                                     accessories, i, static_cast<int>(equipedAccessoryIDArray[i])));
      valid = false;
    }
  }
  if (valid) {
    Debug::Log("ホウキ装備ステータスチェック完了");
    return true;
  }
  Debug::Log("セーブデータ異常あり　リセットします");
  // One bad id resets the whole set, not just its own slot.
  equipedBroomID = 1;
  equipedAccessoryIDArray.fill(0);
  if (SaveDataManager* save = FindSaveManager()) {
    const std::uint8_t reset[6] = {1, 0, 0, 0, 0, 0};
    save->SetBroomAndAccessorySet__DEBUGMODE(reset);
    save->Save();
  }
  Debug::Log("ホウキ装備ステータスリセット完了");
  // False describes the set as it was found; the fields now hold the default set.
  return false;
}

void BroomSettingStatusManager::calcStatus() {
  FindSaveManager();
  if (!isLoaded.Value()) LoadEquipedBroomSettings();
  // The ids are public fields and may have changed since the load, so they are checked on each
  // calculation.
  CheckBroomAndAccessoryID();

  Debug::Log("ホウキID " + std::to_string(equipedBroomID));
  std::string slots;
  for (int i = 0; i < kSlotCount; ++i) {
    if (i) slots += ":";
    slots += std::to_string(equipedAccessoryIDArray[i]);
  }
  Debug::Log("アクセサリID : " + slots);

  // If no broom row matches, all three values stay 0 and the factors below cannot change that.
  float maxSpeed = 0, acceleration = 0, handling = 0;
  for (const BroomStatus* b : broomStatusArray) {
    if (b && IdEquals(b->ID, equipedBroomID)) {
      maxSpeed = b->defaultSpeed;
      acceleration = b->defaultAcceleration;
      handling = b->defaultControll;
      break;
    }
  }
  // Factors multiply: an accessory equipped twice applies twice.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const int id = equipedAccessoryIDArray[slot];
    if (id == 0) continue;
    for (const AccessoryStatus* a : accessoryStatusArray) {
      if (!a || !IdEquals(a->ID, id)) continue;
      if (a->defaultSpeed != 0) {
        // The values are percentages. A speed of 100 with two accessories of 10 gives 100 * 1.1 =
        // 110, then 110 * 1.1 = 121.
        maxSpeed *= 1 + a->defaultSpeed / 100;
        Debug::Log("効果のある装備accessoryID : " + a->ID);
      }
      if (a->defaultAcceleration != 0) {
        // An acceleration of 2 with an accessory of 25 becomes 2 * (1 - 0.25) = 1.5.
        acceleration *= 1 - a->defaultAcceleration / 100;  // a smaller acceleration value is better
        Debug::Log("効果のある装備accessoryID : " + a->ID);
      }
      if (a->defaultControll != 0) {
        handling *= 1 + a->defaultControll / 100;
        Debug::Log("効果のある装備accessoryID : " + a->ID);
      }
    }
  }
  outputMaxSpeed_ = maxSpeed;
  outputAcceleration_ = acceleration;
  outputHandling_ = handling;
  Debug::Log("<color=lime>装備しているホウキとアクセサリからのステータス計算が完了しました</color>");
}

std::vector<std::uint8_t> BroomSettingStatusManager::GetEquipedID() const {
  std::vector<std::uint8_t> ids;
  ids.reserve(1 + equipedAccessoryIDArray.size());
  ids.push_back(equipedBroomID);
  ids.insert(ids.end(), equipedAccessoryIDArray.begin(), equipedAccessoryIDArray.end());
  return ids;
}

std::vector<std::uint8_t> BroomSettingStatusManager::GetEquipedAccessoryID() const {
  return std::vector<std::uint8_t>(equipedAccessoryIDArray.begin(), equipedAccessoryIDArray.end());
}

BroomStatus* BroomSettingStatusManager::GetEquipedBroomStatus() const {
  auto it = broomStatusDict.find(equipedBroomID);
  return it == broomStatusDict.end() ? nullptr : it->second;
}

std::vector<AccessoryStatus*> BroomSettingStatusManager::GetEquipedAccessoryStatusList(bool removeEmpty) const {
  std::vector<AccessoryStatus*> list;
  for (std::uint8_t id : equipedAccessoryIDArray) {
    AccessoryStatus* row = nullptr;
    if (id != 0) {
      if (auto it = accessoryStatusDict.find(id); it != accessoryStatusDict.end()) row = it->second;
    }
    if (row || !removeEmpty) list.push_back(row);
  }
  return list;
}

bool BroomSettingStatusManager::IsEquippedSpecificAccessory(int accessoryId) const {
  // Asking for the list without empty entries is what allows row to be used below without a null
  // test.
  for (AccessoryStatus* row : GetEquipedAccessoryStatusList(true)) {
    if (IdEquals(row->ID, accessoryId)) return true;
  }
  return false;
}

bool BroomSettingStatusManager::SetEquipedID(const std::vector<std::uint8_t>& ids) {
  if (ids.size() != 6) {
    Debug::LogError("SetEquipedID: 6 ids are needed (the broom and five slots), " + std::to_string(ids.size()) +
                    " were given; the set is unchanged");
    return false;
  }
  // The ids are stored before they are checked. An invalid set therefore ends as broom 1 with
  // empty slots, not as the set that was equipped before.
  equipedBroomID = ids[0];
  for (int i = 0; i < kSlotCount; ++i) equipedAccessoryIDArray[i] = ids[i + 1];
  if (!CheckBroomAndAccessoryID()) return false;
  SaveDataManager* save = FindSaveManager();
  if (!save || !save->SetBroomAndAccessorySet__DEBUGMODE(GetEquipedID())) return false;
  save->Save();
  return true;
}

std::array<float, 3> BroomSettingStatusManager::GetSpeedParameter() {
  // The values are recomputed on each call, so a set stored by SetEquipedID takes effect here.
  calcStatus();
  return {outputMaxSpeed_, outputAcceleration_, outputHandling_};
}
