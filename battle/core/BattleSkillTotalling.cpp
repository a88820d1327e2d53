#include "battle/core/BattleSkillTotalling.h"

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "engine/Log.h"

std::vector<std::int32_t> BattleSkillTotalling::EquippedSkillIds(const std::vector<AccessoryStatus*>& accessories) {
  std::vector<std::int32_t> ids;
  for (const AccessoryStatus* a : accessories) {
    if (!a) continue;
    ids.push_back(a->skillId);
    engine::Debug::Log("DebugKRV スキル ID：" + engine::ToText(a->skillId));
  }
  return ids;
}

std::vector<BattleSkillStruct> BattleSkillTotalling::MatchRows(const BattleSkill& rows,
                                                               const std::vector<std::int32_t>& skillIds) {
  return {};
}

TotallingOfBattleSkillStruct BattleSkillTotalling::Total(const BattleWeaponDefaults& defaults,
                                                         const std::vector<BattleSkillStruct>& skills) {
  return {};
}
