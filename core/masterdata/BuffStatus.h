#pragma once
// One buff or debuff, applied by the magic kind whose number is its `ID`
// (ItemLot::ITEM). Worksheet "Buff", one asset per row keyed by `ID`.
#include <string>

#include "core/masterdata/MasterDataTable.h"

class BuffStatus : public MasterDataTable {
 public:
  bool operator==(const BuffStatus&) const = default;
  BuffStatus();
  explicit BuffStatus(std::string id);

  std::string ID;
  std::string buffName;
  float maxSpeed = 0;      // factor on maximum speed
  float acceleration = 0;  // factor on acceleration
  float controll = 0;      // factor on handling
  float magicRegeneration = 0;
  float magicCost = 0;  // gauge cost of the magic
  float duration = 0;   // seconds
  bool canAvoidDebuff = false;  // protects from debuffs

  // Set only by the reader.
  bool isDebuff() const { return isDebuff_; }
  bool stopUsingMagic() const { return stopUsingMagic_; }
  bool canBashEnemy() const { return canBashEnemy_; }

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;

 private:
  bool isDebuff_ = false;
  bool stopUsingMagic_ = false;
  bool canBashEnemy_ = false;
};
