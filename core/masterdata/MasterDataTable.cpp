/*
 * Turns the outcome of a derived class's Read into the public calls: UpdateStats commits and logs
 * a refusal, while Check runs the same read without committing and hands the error back unlogged.
 */
#include "core/masterdata/MasterDataTable.h"

#include "engine/Log.h"

bool MasterDataTable::UpdateStats(const engine::Worksheet& sheet) {
  if (auto error = Read(sheet, true)) {
    engine::Debug::LogError("Master data not updated, the table is left as it was: " + error->ToString());
    return false;
  }
  return true;
}

std::optional<engine::WorksheetError> MasterDataTable::Check(const engine::Worksheet& sheet) {
  return Read(sheet, false);
}

engine::WorksheetError MasterDataTable::ShortArray(const engine::Worksheet& sheet, const char* field,
                                                   std::size_t length, std::size_t rows) {
  // The row key stays empty because the fault concerns a whole column.
  return engine::WorksheetError{sheet.Name(), "", field,
                                "the stored array holds " + std::to_string(length) + " entries, " +
                                    std::to_string(rows) + " rows are read"};
}
