#pragma once
// The online battle's tuning row: round length (ms), laser shape and the item weights.
// Worksheet "PARAM_MultiBattleSettings", the row `itemName`; the sheet holds the round in
// seconds. The shared row is MasterData's; the debug refresh updates it in place.
#include <optional>
#include <string>

#include "core/masterdata/MasterDataTable.h"
#include "engine/Archive.h"

class MultiBattleSettings : public MasterDataTable {
 public:
  static constexpr const char* kWorksheet = "PARAM_MultiBattleSettings";
  MultiBattleSettings();
  bool operator==(const MultiBattleSettings&) const = default;

  std::string itemName = "MultiBattleSettings";
  float roundMaxTime = 180000.0f;
  float laserType = 1.0f;
  float bombSelectPer = 45.0f;
  float laserSelectPer = 60.0f;

  void Fields(engine::Archive& ar);
  // The shared row (MasterData's, as shipped unless a refresh changed it).
  static MultiBattleSettings Stored();

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
