/*
 * Reads the stage set-up columns and finds a stage's row by its id. Unlike tables sized by a
 * stored array, numberOfRow decides the length here, and each read rebuilds the columns of a copy
 * at that size.
 */
#include "core/masterdata/StageSetting.h"

#include <string>

#include "core/masterdata/MasterDataSheets.h"

StageSetting::StageSetting() : MasterDataTable(MasterDataSheets::StageSetting, "StageSetting") {}

int StageSetting::FindRow(int stage) const {
  // A linear search, so row order does not matter; with duplicate ids the lowest position wins.
  for (std::size_t i = 0; i < stage_id.size(); ++i) {
    if (stage_id[i] == stage) return static_cast<int>(i);
  }
  return -1;
}

std::optional<engine::WorksheetError> StageSetting::Read(const engine::Worksheet& sheet, bool commit) {
  if (numberOfRow == 0) return std::nullopt;
  if (numberOfRow < 0) {
    return engine::WorksheetError{sheet.Name(), "", "", "numberOfRow is negative: " + std::to_string(numberOfRow)};
  }
  StageSetting next(*this);
  const auto n = static_cast<std::size_t>(numberOfRow);
// One macro serves both kinds, because {} gives zero for int32 and float alike.
#define STAGE_SETTING_RESIZE_(name) next.name.assign(n, {});
  STAGE_SETTING_COLUMNS(STAGE_SETTING_RESIZE_, STAGE_SETTING_RESIZE_)
#undef STAGE_SETTING_RESIZE_
  engine::WorksheetReader r(sheet);
  for (std::size_t i = 0; i < n && r.Ok(); ++i) {
    const std::string key = std::to_string(i + 1);
// #name turns the field name into the column key, so renaming a field also changes which column is
// read.
#define STAGE_SETTING_READ_I_(name) next.name[i] = r.Int(key, #name);
#define STAGE_SETTING_READ_R_(name) next.name[i] = r.Real(key, #name);
    STAGE_SETTING_COLUMNS(STAGE_SETTING_READ_I_, STAGE_SETTING_READ_R_)
#undef STAGE_SETTING_READ_I_
#undef STAGE_SETTING_READ_R_
  }
  return Finish(r, next, commit);
}
