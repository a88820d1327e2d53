#pragma once
// One attack kind's tuning row (bomb, laser, lock-on, wand shot, and the race's wand bullet).
// Worksheet "MultiBattleItemStatus", the row `itemName`. The shared rows are MasterData's;
// the debug refresh updates them in place.
#include <optional>
#include <string>

#include "core/masterdata/MasterDataTable.h"
#include "engine/Archive.h"

class MultiBattleItemStatus : public MasterDataTable {
 public:
  static constexpr const char* kWorksheet = "MultiBattleItemStatus";
  MultiBattleItemStatus();
  explicit MultiBattleItemStatus(std::string name);
  bool operator==(const MultiBattleItemStatus&) const = default;

  std::string itemName;
  float Damage = 1;
  float BombSizeNum = 10;
  float LaserTopRadiusNum = 2;
  float LaserBottomRadiusNum = 10;
  float LaserLengthNum = 10;
  float EffectTimeNum = 1;
  float TimeToCompleteReloadNum = 0.5f;
  float BulletVelocity = 10;
  float BulletSize = 1;
  float UpperLimitForLockOn = 2;

  // A component's stored row: the designers name the row ("itemName") and the values are the
  // shared row's, unless the document sets them itself.
  void Fields(engine::Archive& ar, const std::string& key = "multiBattleItemStatus");
  // The shared row of that name; the defaults above when there is none (logged).
  static MultiBattleItemStatus Stored(const std::string& name);

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
