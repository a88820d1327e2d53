#pragma once
// Top speed and acceleration of the computer-controlled racers per level (row 1 is
// level 1). Worksheet "CPU_Status", column arrays; the row count is the stored length of
// the first array. Field name = column key.
#include <vector>

#include "core/masterdata/MasterDataTable.h"

class CPURaceStatus : public MasterDataTable {
 public:
  bool operator==(const CPURaceStatus&) const = default;
  CPURaceStatus();

  std::vector<float> moveSpeedMaxListEveryGameLevelArray;
  std::vector<float> moveSpeedAccelerationListEveryGameLevelArray;

  void Resize(std::size_t rows);

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
