/*
 * Reads two parallel columns, one entry per level, into arrays whose size was set beforehand.
 * Resize has to come before the read, because the length of the first array decides how many rows
 * are read.
 */
#include "core/masterdata/CPURaceStatus.h"

#include <string>

#include "core/masterdata/MasterDataSheets.h"

CPURaceStatus::CPURaceStatus() : MasterDataTable(MasterDataSheets::CPUStatus, "CPU_Status") {}

void CPURaceStatus::Resize(std::size_t rows) {
  moveSpeedMaxListEveryGameLevelArray.resize(rows);
  moveSpeedAccelerationListEveryGameLevelArray.resize(rows);
}

std::optional<engine::WorksheetError> CPURaceStatus::Read(const engine::Worksheet& sheet, bool commit) {
  const std::size_t rows = moveSpeedMaxListEveryGameLevelArray.size();
  // Only a shorter second array is refused, since the loop would write past its end; surplus
  // entries would simply keep their values.
  if (moveSpeedAccelerationListEveryGameLevelArray.size() < rows) {
    return ShortArray(sheet, "moveSpeedAccelerationListEveryGameLevelArray",
                      moveSpeedAccelerationListEveryGameLevelArray.size(), rows);
  }
  CPURaceStatus next(*this);
  engine::WorksheetReader r(sheet);
  for (std::size_t i = 0; i < rows && r.Ok(); ++i) {
    // Row keys count from 1, so index 0 reads row "1".
    const std::string key = std::to_string(i + 1);
    next.moveSpeedMaxListEveryGameLevelArray[i] = r.Real(key, "moveSpeedMaxListEveryGameLevelArray");
    next.moveSpeedAccelerationListEveryGameLevelArray[i] =
        r.Real(key, "moveSpeedAccelerationListEveryGameLevelArray");
  }
  return Finish(r, next, commit);
}
