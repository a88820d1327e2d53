#pragma once
// One broom. Worksheet "Brooms", one asset per row keyed by `ID` (the broom id in decimal,
// 1 to 19).
#include <cstdint>
#include <string>

#include "core/masterdata/MasterDataTable.h"

class BroomStatus : public MasterDataTable {
 public:
  bool operator==(const BroomStatus&) const = default;
  BroomStatus();
  explicit BroomStatus(std::string id);

  std::string ID;
  std::string broomName;
  float defaultSpeed = 0;         // maximum speed
  float defaultAcceleration = 0;  // seconds to full speed; smaller is better
  float defaultControll = 0;      // handling
  float accelerationMagnification = 0;
  float controllMagnification = 0;
  std::int32_t rank = 0;  // grade icon
  std::int32_t slot = 0;  // accessory slots offered
  float price = 0;
  std::string displayName;  // text ids
  std::string description;
  std::string descriptionShort;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
