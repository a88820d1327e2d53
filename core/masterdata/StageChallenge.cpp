/*
 * Reads the challenge rows into parallel arrays and finds where a stage's rows begin. One column
 * list drives the resize, check and read steps, and the stored length of stageIDArray decides how
 * many rows are read.
 */
#include "core/masterdata/StageChallenge.h"

#include "core/masterdata/MasterDataSheets.h"

StageChallenge::StageChallenge() : MasterDataTable(MasterDataSheets::StageRewards, "StageChallenge") {}

void StageChallenge::Resize(std::size_t rows) {
#define STAGE_CHALLENGE_RESIZE_(kind, field, key) field.resize(rows);
  STAGE_CHALLENGE_COLUMNS(STAGE_CHALLENGE_RESIZE_)
#undef STAGE_CHALLENGE_RESIZE_
}

int StageChallenge::FindFirstRow(int stage) const {
  for (std::size_t i = 0; i < stageIDArray.size(); ++i) {
    // With stage ids 1, 1, 1, 2, 2, 2 a search for stage 2 returns 3, the position of its
    // challenge 0.
    if (stageIDArray[i] == stage) return static_cast<int>(i);
  }
  return -1;
}

#define STAGE_CHALLENGE_GET_I_(r, key, col) r.Int(key, col)
#define STAGE_CHALLENGE_GET_R_(r, key, col) r.Real(key, col)
#define STAGE_CHALLENGE_GET_T_(r, key, col) r.Text(key, col)

std::optional<engine::WorksheetError> StageChallenge::Read(const engine::Worksheet& sheet, bool commit) {
  const std::size_t rows = stageIDArray.size();
// Runs over all columns before the copy is made, so a short array is reported by its field name
// and never indexed past its end.
#define STAGE_CHALLENGE_CHECK_(kind, field, key) \
  if (field.size() < rows) return ShortArray(sheet, #field, field.size(), rows);
  STAGE_CHALLENGE_COLUMNS(STAGE_CHALLENGE_CHECK_)
#undef STAGE_CHALLENGE_CHECK_
  StageChallenge next(*this);
  engine::WorksheetReader r(sheet);
  for (std::size_t i = 0; i < rows && r.Ok(); ++i) {
    const std::string rowKey = std::to_string(i + 1);
#define STAGE_CHALLENGE_READ_(kind, field, key) next.field[i] = STAGE_CHALLENGE_GET_##kind##_(r, rowKey, key);
    STAGE_CHALLENGE_COLUMNS(STAGE_CHALLENGE_READ_)
#undef STAGE_CHALLENGE_READ_
  }
  return Finish(r, next, commit);
}
