#pragma once
// A worksheet as the master-data readers see it: a table of text cells addressed by a row
// key and a column name, or by row position.
//
// Source form: CSV (RFC 4180 quoting, UTF-8, optional byte-order mark). The first record
// holds the column keys; the first column of every later record is that row's key
// ("1", "2", ... for tables stored as column arrays, the row id for keyed tables). The key
// column is a column like any other, so Cell(key, "ID") gives the key back.
//
// Typed reads go through WorksheetReader, which never throws: the first failure (missing
// row, missing column, bad number) is kept with the worksheet, row and column, and later
// reads return defaults, so a reader fills a copy and commits it only when Ok().
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Where a read failed. Empty row / column when the failure concerns the whole sheet.
struct WorksheetError {
  std::string worksheet;
  std::string row;
  std::string column;
  std::string message;

  // "worksheet 'Brooms', row '3', column 'rank': not an integer: 'x'"
  std::string ToString() const;
};

class Worksheet {
 public:
  Worksheet() = default;

  struct ParseResult;
  // Parses CSV text. A malformed document (unterminated quote, bad UTF-8, no header) gives
  // no worksheet and an error. Recoverable oddities (duplicate row keys or column names,
  // a row with more cells than the header) are reported in `warnings`; the first row of
  // a duplicate key is the one found by key.
  static ParseResult Parse(std::string_view csv, std::string name);
  // Reads and parses a file; the worksheet's name is the given one.
  static ParseResult Load(const std::filesystem::path& path, std::string name);

  // Builds a worksheet directly (tests, generated data). The first header is the key column.
  static Worksheet FromRows(std::string name, std::vector<std::string> header,
                            std::vector<std::vector<std::string>> rows);

  const std::string& Name() const { return name_; }
  const std::vector<std::string>& Columns() const { return columns_; }
  bool HasColumn(std::string_view column) const;

  // Data rows (the header excluded), in file order.
  std::size_t RowCount() const { return rows_.size(); }
  // Key of the row at a position ("" past the end).
  std::string_view RowKey(std::size_t position) const;
  bool HasRow(std::string_view rowKey) const;
  // Position of the first row with this key.
  std::optional<std::size_t> RowPosition(std::string_view rowKey) const;

  // The cell's text, or nullptr when the row or the column is missing. A row shorter than
  // the header has empty cells at its end.
  const std::string* Cell(std::string_view rowKey, std::string_view column) const;
  const std::string* CellAt(std::size_t position, std::string_view column) const;

  // Conversions with the rules of the designers' sheets. Surrounding spaces are ignored.
  // Integers: decimal 32-bit, optional sign. Reals: decimal with a point (never a comma,
  // whatever the locale), optional exponent; finite only. Flags: integers, 1 is true.
  static std::optional<std::int32_t> ParseInt(std::string_view text);
  static std::optional<float> ParseReal(std::string_view text);
  static std::optional<bool> ParseFlag(std::string_view text);

  // CSV text of this worksheet (header first), quoting where needed; Parse reads it back.
  std::string ToCsv() const;

 private:
  std::optional<std::size_t> ColumnIndex(std::string_view column) const;
  void Index(std::vector<std::string>* warnings);

  std::string name_;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::unordered_map<std::string, std::size_t> columnIndex_;
  std::unordered_map<std::string, std::size_t> rowIndex_;
};

struct Worksheet::ParseResult {
  std::optional<Worksheet> sheet;
  std::optional<WorksheetError> error;
  std::vector<std::string> warnings;

  explicit operator bool() const { return sheet.has_value(); }
};

// Typed reads from one worksheet, remembering the first failure.
class WorksheetReader {
 public:
  explicit WorksheetReader(const Worksheet& sheet) : sheet_(sheet) {}

  std::int32_t Int(std::string_view rowKey, std::string_view column);
  float Real(std::string_view rowKey, std::string_view column);
  bool Flag(std::string_view rowKey, std::string_view column);
  std::string Text(std::string_view rowKey, std::string_view column);

  // Fails unless the row exists (for readers that check a row before reading its cells).
  bool RequireRow(std::string_view rowKey);

  bool Ok() const { return !error_.has_value(); }
  const std::optional<WorksheetError>& Error() const { return error_; }
  const Worksheet& Sheet() const { return sheet_; }

 private:
  const std::string* Fetch(std::string_view rowKey, std::string_view column);
  void Fail(std::string_view rowKey, std::string_view column, std::string message);

  const Worksheet& sheet_;
  std::optional<WorksheetError> error_;
};

}  // namespace engine
