#pragma once
// Base of every master-data asset: rows the designers keep in a worksheet, read by
// UpdateStats from a Worksheet both at start-up (the shipped CSV files) and by the debug
// refresh services at run time.
//
// UpdateStats never leaves an asset half-updated: every value is read into a copy, and
// the copy replaces the asset only when the whole worksheet read cleanly. Otherwise the
// error is logged with the worksheet, row and column, and the asset stays as it was.
#include <optional>
#include <string>

#include "engine/Worksheet.h"

class MasterDataTable {
 public:
  MasterDataTable(std::string sheet, std::string worksheet)
      : associatedSheet(std::move(sheet)), associatedWorksheet(std::move(worksheet)) {}
  virtual ~MasterDataTable() = default;
  MasterDataTable(const MasterDataTable&) = default;
  MasterDataTable& operator=(const MasterDataTable&) = default;
  // Field by field, so a refused update can be shown to leave a table as it was.
  bool operator==(const MasterDataTable&) const = default;

  // The spreadsheet document that holds the worksheet (a setting; see MasterDataSheets.h)
  // and the worksheet's name.
  std::string associatedSheet;
  std::string associatedWorksheet;

  // Fills the asset from the worksheet; false (and an error in the log) when something
  // was missing or malformed, in which case nothing changed.
  bool UpdateStats(const engine::Worksheet& sheet);

  // What UpdateStats would report, without changing anything.
  std::optional<engine::WorksheetError> Check(const engine::Worksheet& sheet);

 protected:
  // Reads every value into a copy of the asset; when all were read and `commit` is set,
  // the copy replaces the asset.
  virtual std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) = 0;

  template <class T>
  std::optional<engine::WorksheetError> Finish(const engine::WorksheetReader& reader, T& next,
                                               bool commit) {
    if (!reader.Ok()) return reader.Error();
    if (commit) static_cast<T&>(*this) = std::move(next);
    return std::nullopt;
  }

  // The error for a stored array too short to hold every row.
  static engine::WorksheetError ShortArray(const engine::Worksheet& sheet, const char* field,
                                           std::size_t length, std::size_t rows);
};
