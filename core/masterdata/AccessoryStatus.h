#pragma once
// One accessory. Worksheet "Accessories", one asset per row keyed by `ID` (the accessory
// id in decimal, 1 to 255; 0 is the empty slot). The three stats are percentages applied
// to the broom's values; 0 leaves that stat alone.
#include <cstdint>
#include <string>

#include "core/masterdata/MasterDataTable.h"

class AccessoryStatus : public MasterDataTable {
 public:
  bool operator==(const AccessoryStatus&) const = default;
  // The comet accessory.
  static constexpr int IdAccessoryComet = 15;

  AccessoryStatus();
  explicit AccessoryStatus(std::string id);

  std::string ID;
  std::string accessoryName;
  std::int32_t rank = 0;
  std::int32_t type = 0;
  std::int32_t skillId = 0;       // matched against BattleSkill::skill_id
  float defaultSpeed = 0;         // percent change of maximum speed
  float defaultAcceleration = 0;  // percent improvement of acceleration
  float defaultControll = 0;      // percent change of handling
  float accelerationMagnification = 0;
  float controllMagnification = 0;
  std::string displayName;  // text ids
  std::string description;
  std::string descriptionShort;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
