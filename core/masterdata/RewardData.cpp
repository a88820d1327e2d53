/*
 * Reads the reward columns listed in REWARD_DATA_COLUMNS, expanding that list once each to resize,
 * check and read. The stored length of stageID_Array sets the row count, so Resize has to run
 * before a new table can take in any rows.
 */
#include "core/masterdata/RewardData.h"

#include <string>

#include "core/masterdata/MasterDataSheets.h"

RewardData::RewardData() : MasterDataTable(MasterDataSheets::StageRewards, "CourceReward") {}

void RewardData::Resize(std::size_t rows) {
#define REWARD_DATA_RESIZE_(kind, field, key) field.resize(rows);
  REWARD_DATA_COLUMNS(REWARD_DATA_RESIZE_)
#undef REWARD_DATA_RESIZE_
}

#define REWARD_DATA_GET_I_(r, key, col) r.Int(key, col)
#define REWARD_DATA_GET_R_(r, key, col) r.Real(key, col)

std::optional<engine::WorksheetError> RewardData::Read(const engine::Worksheet& sheet, bool commit) {
  const std::size_t rows = stageID_Array.size();
// Shorter columns are refused before the loop indexes them; longer ones pass, and their extra
// entries are kept.
#define REWARD_DATA_CHECK_(kind, field, key) \
  if (field.size() < rows) return ShortArray(sheet, #field, field.size(), rows);
  REWARD_DATA_COLUMNS(REWARD_DATA_CHECK_)
#undef REWARD_DATA_CHECK_
  RewardData next(*this);
  engine::WorksheetReader r(sheet);
  for (std::size_t i = 0; i < rows && r.Ok(); ++i) {
    const std::string rowKey = std::to_string(i + 1);
#define REWARD_DATA_READ_(kind, field, key) next.field[i] = REWARD_DATA_GET_##kind##_(r, rowKey, key);
    REWARD_DATA_COLUMNS(REWARD_DATA_READ_)
#undef REWARD_DATA_READ_
  }
  return Finish(r, next, commit);
}
