/*
 * Reads the rank and time limits for clearing each stage into three parallel arrays. The row count
 * is the stored length of stage_idArray, so a new table needs Resize before a read fills anything.
 */
#include "core/masterdata/StageClearJudge.h"

#include <string>

#include "core/masterdata/MasterDataSheets.h"

StageClearJudge::StageClearJudge() : MasterDataTable(MasterDataSheets::StageClearJudge, "StageClearJudge") {}

void StageClearJudge::Resize(std::size_t rows) {
  stage_idArray.resize(rows);
  clear_rankArray.resize(rows);
  clear_timeArray.resize(rows);
}

std::optional<engine::WorksheetError> StageClearJudge::Read(const engine::Worksheet& sheet, bool commit) {
  const std::size_t rows = stage_idArray.size();
  // The loop writes all three arrays up to rows, so the other two must be at least that long.
  if (clear_rankArray.size() < rows) return ShortArray(sheet, "clear_rankArray", clear_rankArray.size(), rows);
  if (clear_timeArray.size() < rows) return ShortArray(sheet, "clear_timeArray", clear_timeArray.size(), rows);
  StageClearJudge next(*this);
  engine::WorksheetReader r(sheet);
  for (std::size_t i = 0; i < rows && r.Ok(); ++i) {
    // Worksheet keys count from 1: index 0 reads row "1".
    const std::string key = std::to_string(i + 1);
    next.stage_idArray[i] = r.Int(key, "stage_id");
    next.clear_rankArray[i] = r.Int(key, "clear_rank");
    next.clear_timeArray[i] = r.Real(key, "clear_time");
  }
  return Finish(r, next, commit);
}
