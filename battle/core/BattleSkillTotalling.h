#pragma once
// The wand weapon that the equipped accessories' battle skills give, as pure functions over
// the "BattleSkill" rows: which rows the equipped skill ids match, and the totals after
// them. The stage battle and online play share these rules; nothing here touches a scene.
#include <cstddef>
#include <cstdint>
#include <vector>

class AccessoryStatus;
class BattleSkill;

// One matched battle-skill row. -1 in a value field leaves that property unchanged.
struct BattleSkillStruct {
  std::int32_t skillID = 0;
  std::int32_t bulletType = -1;
  float bulletSpeed = -1;
  float bulletSize = -1;
  float bulletFireInterval = -1;
  std::int32_t bulletFireNum = -1;
  float bulletFireAngle = -1;
  bool operator==(const BattleSkillStruct&) const = default;
};

// The weapon after every skill.
struct TotallingOfBattleSkillStruct {
  std::int32_t bulletType = 0;    // BulletType of the battle manager: 0 plain, 1 auto-aim, 2 homing
  float bulletSpeed = 0;          // world units per second
  float bulletSize = 0;           // uniform scale
  float bulletFireInterval = 0;   // seconds between volleys
  std::int32_t bulletFireNum = 1; // bullets per volley; for lock-on weapons the most ghosts locked
  float bulletFireAngle = 0;      // degrees of the fan's opening
  bool operator==(const TotallingOfBattleSkillStruct&) const = default;
};

// The weapon before any skill (designers' values).
struct BattleWeaponDefaults {
  float bulletSpeed = 0;
  float bulletSize = 0;
  float bulletFireInterval = 0;
  std::int32_t bulletFireNum = 1;
  float bulletFireAngle = 0;
};

class BattleSkillTotalling {
 public:
  static constexpr std::int32_t kNoChange = -1;
  static constexpr std::int32_t kHighestBulletType = 2;

  static constexpr const char* kStageSkillLogPrefix = "DebugKRV スキル ID：";

  // The skill ids of the equipped accessories in slot order (empty slots left out), each
  // written to the developer log after the prefix.
  static std::vector<std::int32_t> EquippedSkillIds(const std::vector<AccessoryStatus*>& accessories,
                                                    const char* logPrefix = kStageSkillLogPrefix);

  // The positions, in sheet order, of the rows whose skill_id is among the ids (each row
  // once, however many accessories carry its id).
  static std::vector<std::size_t> MatchRowIndices(const BattleSkill& rows, const std::vector<std::int32_t>& skillIds);

  // The rows, in sheet order, whose skill_id is among the ids; a row counts once however
  // many accessories carry its id. A row whose bullet type is neither "no change" nor a
  // weapon (0 to 2) is left out with an error.
  static std::vector<BattleSkillStruct> MatchRows(const BattleSkill& rows, const std::vector<std::int32_t>& skillIds);

  // The totals: the highest bullet type wins; speed, size, count and angle add up; the
  // interval shrinks by each value. A count below 1 becomes 1 with an error.
  static TotallingOfBattleSkillStruct Total(const BattleWeaponDefaults& defaults,
                                            const std::vector<BattleSkillStruct>& skills);
};
