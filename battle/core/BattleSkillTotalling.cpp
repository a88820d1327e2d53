/*
 * Turns the skills of equipped accessories into one set of weapon values. Skill ids are collected
 * first, then the table rows carrying those ids are copied out, and last their changes are applied
 * to the weapon defaults. A cell holding kNoChange leaves its value alone throughout. The steps
 * share no state: each works only on what it is passed.
 */
#include "battle/core/BattleSkillTotalling.h"

#include <algorithm>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "engine/Log.h"

// Null entries are skipped. Repeated ids stay in the list, but matching only asks whether an id is
// present, so a skill worn twice still counts once.
std::vector<std::int32_t> BattleSkillTotalling::EquippedSkillIds(const std::vector<AccessoryStatus*>& accessories,
                                                                 const char* logPrefix) {
  std::vector<std::int32_t> ids;
  for (const AccessoryStatus* a : accessories) {
    if (!a) continue;
    ids.push_back(a->skillId);
    engine::Debug::Log(logPrefix + engine::ToText(a->skillId));
  }
  return ids;
}

namespace {

// The marker is converted to float as well, so the exact comparison holds for a cell that stores
// it.
bool Changes(float v) { return v != static_cast<float>(BattleSkillTotalling::kNoChange); }
bool Changes(std::int32_t v) { return v != BattleSkillTotalling::kNoChange; }

}  // namespace

// Indices come out in table order, whatever the order of the ids: with skill_id 10, 11, 12 and ids
// 12, 10, 12 the result is 0, 2. A skill that fills several rows yields all of them.
std::vector<std::size_t> BattleSkillTotalling::MatchRowIndices(const BattleSkill& rows,
                                                               const std::vector<std::int32_t>& skillIds) {
  std::vector<std::size_t> out;
  // Every column must hold the row; a short one ends the table there.
  const std::size_t n = std::min({rows.skill_id.size(), rows.bulletType.size(), rows.bulletSpeed.size(),
                                  rows.bulletSize.size(), rows.bulletFireInterval.size(),
                                  rows.numOfBulletFire.size(), rows.bulletFireAngle.size()});
  if (n < rows.skill_id.size())
    engine::Debug::LogError("BattleSkill: columns shorter than skill_id; rows from " + engine::ToText(n) +
                            " on are ignored");
  for (std::size_t i = 0; i < n; ++i)
    if (std::find(skillIds.begin(), skillIds.end(), rows.skill_id[i]) != skillIds.end()) out.push_back(i);
  return out;
}

std::vector<BattleSkillStruct> BattleSkillTotalling::MatchRows(const BattleSkill& rows,
                                                               const std::vector<std::int32_t>& skillIds) {
  std::vector<BattleSkillStruct> out;
  for (std::size_t i : MatchRowIndices(rows, skillIds)) {
    const std::int32_t skill = rows.skill_id[i];
    const std::int32_t type = rows.bulletType[i];
    // kNoChange passes this check, so a row that alters only speed, size or the like is kept. A
    // bad type drops the whole row, its other changes included.
    if (Changes(type) && (type < 0 || type > kHighestBulletType)) {
      engine::Debug::LogError("BattleSkill: skill " + engine::ToText(skill) + " has bullet type " +
                              engine::ToText(type) + ", which is no weapon; the row is ignored");
      continue;
    }
    BattleSkillStruct s;
    s.skillID = skill;
    s.bulletType = type;
    s.bulletSpeed = rows.bulletSpeed[i];
    s.bulletSize = rows.bulletSize[i];
    s.bulletFireInterval = rows.bulletFireInterval[i];
    s.bulletFireNum = rows.numOfBulletFire[i];
    s.bulletFireAngle = rows.bulletFireAngle[i];
    out.push_back(s);
  }
  return out;
}

// The highest bullet type wins, while the other values add up over the rows. The interval is
// subtracted, so a positive change fires faster: a default of 0.5 with changes 0.1 and 0.2 gives
// 0.2. Without skills the defaults stand, with type 0.
TotallingOfBattleSkillStruct BattleSkillTotalling::Total(const BattleWeaponDefaults& defaults,
                                                         const std::vector<BattleSkillStruct>& skills) {
  TotallingOfBattleSkillStruct t;
  t.bulletType = 0;
  t.bulletSpeed = defaults.bulletSpeed;
  t.bulletSize = defaults.bulletSize;
  t.bulletFireInterval = defaults.bulletFireInterval;
  t.bulletFireNum = defaults.bulletFireNum;
  t.bulletFireAngle = defaults.bulletFireAngle;
  for (const BattleSkillStruct& s : skills) {
    if (Changes(s.bulletType) && s.bulletType > t.bulletType) t.bulletType = s.bulletType;
    if (Changes(s.bulletSpeed)) t.bulletSpeed += s.bulletSpeed;
    if (Changes(s.bulletSize)) t.bulletSize += s.bulletSize;
    if (Changes(s.bulletFireInterval)) t.bulletFireInterval -= s.bulletFireInterval;
    if (Changes(s.bulletFireNum)) t.bulletFireNum += s.bulletFireNum;
    if (Changes(s.bulletFireAngle)) t.bulletFireAngle += s.bulletFireAngle;
  }
  // A volley (and a lock-on) needs at least one bullet.
  if (t.bulletFireNum < 1) {
    engine::Debug::LogError("BattleSkill: " + engine::ToText(t.bulletFireNum) +
                            " bullets per volley after the skills; 1 is used");
    t.bulletFireNum = 1;
  }
  return t;
}
