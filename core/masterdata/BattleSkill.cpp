/*
 * Stores the battle skills as parallel arrays, one per column, where the same index in every array
 * describes one skill. Resize sets the row count, Read fills that many rows from the worksheet,
 * and CreateBattleSkillRow gathers one index back into a single record.
 */
#include "core/masterdata/BattleSkill.h"

#include <string>

#include "core/masterdata/MasterDataSheets.h"

BattleSkill::BattleSkill() : MasterDataTable(MasterDataSheets::Equipment, "BattleSkill") {}

// All the arrays must change together; growing keeps the existing rows and shrinking drops the
// last ones.
void BattleSkill::Resize(std::size_t rows) {
  id.resize(rows);
  skill_id.resize(rows);
  bulletType.resize(rows);
  bulletSpeed.resize(rows);
  bulletSize.resize(rows);
  bulletFireInterval.resize(rows);
  numOfBulletFire.resize(rows);
  bulletFireAngle.resize(rows);
}

BattleSkillRow BattleSkill::CreateBattleSkillRow(int position) const {
  // A negative position turns into a huge index, so at() throws std::out_of_range for it just as
  // for one past the end.
  const auto i = static_cast<std::size_t>(position);
  BattleSkillRow row;
  row.id = id.at(i);
  row.skill_id = skill_id.at(i);
  row.bulletType = bulletType.at(i);
  row.bulletSpeed = bulletSpeed.at(i);
  row.bulletSize = bulletSize.at(i);
  row.bulletFireInterval = bulletFireInterval.at(i);
  row.numOfBulletFire = numOfBulletFire.at(i);
  row.bulletFireAngle = bulletFireAngle.at(i);
  return row;
}

std::optional<engine::WorksheetError> BattleSkill::Read(const engine::Worksheet& sheet, bool commit) {
  // The length of skill_id decides how many rows are read; with none, the loop below does nothing.
  const std::size_t rows = skill_id.size();
  struct Len {
    const char* name;
    std::size_t size;
  } lens[] = {{"id", id.size()},
              {"bulletType", bulletType.size()},
              {"bulletSpeed", bulletSpeed.size()},
              {"bulletSize", bulletSize.size()},
              {"bulletFireInterval", bulletFireInterval.size()},
              {"numOfBulletFire", numOfBulletFire.size()},
              {"bulletFireAngle", bulletFireAngle.size()}};
  for (const auto& l : lens) {
    // The loop writes with unchecked indexing, so a shorter array has to stop the read here.
    // Longer arrays pass, and their extra elements keep their values.
    if (l.size < rows) return ShortArray(sheet, l.name, l.size, rows);
  }
  BattleSkill next(*this);
  engine::WorksheetReader r(sheet);
  // Stops after the first row that fails to read.
  for (std::size_t i = 0; i < rows && r.Ok(); ++i) {
    // Worksheet keys count from 1: index 0 reads row "1", index 4 reads row "5".
    const std::string key = std::to_string(i + 1);
    next.id[i] = r.Int(key, "id");
    next.skill_id[i] = r.Int(key, "skill_id");
    next.bulletType[i] = r.Int(key, "bulletType");
    next.bulletSpeed[i] = r.Real(key, "bulletSpeed");
    next.bulletSize[i] = r.Real(key, "bulletSize");
    next.bulletFireInterval[i] = r.Real(key, "bulletFireInterval");
    next.numOfBulletFire[i] = r.Int(key, "numOfBulletFire");
    next.bulletFireAngle[i] = r.Real(key, "bulletFireAngle");
  }
  return Finish(r, next, commit);
}
