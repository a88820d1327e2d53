#pragma once
// The battle skills that accessories grant. Worksheet "BattleSkill", column arrays (one
// asset for all skills); the row count is the stored length of skill_id and every array
// must be as long. -1 in a value column means "no change".
#include <cstdint>
#include <vector>

#include "core/masterdata/BattleSkillRow.h"
#include "core/masterdata/MasterDataTable.h"

class BattleSkill : public MasterDataTable {
 public:
  bool operator==(const BattleSkill&) const = default;
  BattleSkill();

  std::vector<std::int32_t> id;
  std::vector<std::int32_t> skill_id;
  std::vector<std::int32_t> bulletType;
  std::vector<float> bulletSpeed;
  std::vector<float> bulletSize;
  std::vector<float> bulletFireInterval;
  std::vector<std::int32_t> numOfBulletFire;
  std::vector<float> bulletFireAngle;

  void Resize(std::size_t rows);
  // The eight values at a position (which must lie inside every array).
  BattleSkillRow CreateBattleSkillRow(int position) const;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
