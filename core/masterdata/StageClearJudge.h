#pragma once
// Clear conditions per stage, indexed by stage number minus 1: a stage counts as cleared
// when the rank is at most clear_rank or the time at most clear_time. Worksheet
// "StageClearJudge", column arrays whose row count is the stored length of stage_idArray.
#include <cstdint>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

class StageClearJudge : public MasterDataTable {
 public:
  bool operator==(const StageClearJudge&) const = default;
  StageClearJudge();

  std::vector<std::int32_t> stage_idArray;
  std::vector<std::int32_t> clear_rankArray;
  std::vector<float> clear_timeArray;  // seconds

  void Resize(std::size_t rows);

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
