/*
 * Reads CSV text into a table of string cells, looks cells up by row key and column key, converts
 * them to numbers and flags, and writes the table back as CSV. Loading a file hands its bytes to
 * Parse, which checks the encoding, splits the text into records, takes the first non-blank record
 * as the header and then builds the two key indexes that keyed lookups rely on. Cells stay text
 * until they are read, so a malformed number shows up at the read and not at load. The reader at
 * the end wraps a sheet and keeps its first error, after which its reads return zero, false or
 * empty text.
 */
#include "engine/Worksheet.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// Strips spaces, tabs and line ends from both ends for the number parsers. The result is a view
// into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Index of the first byte that breaks UTF-8, or npos.
std::size_t InvalidUtf8At(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    // ASCII bytes stand alone. For others the lead byte gives the sequence length and the top bits
    // of the code point. C3 A9, for example, starts with cp = 3, and the continuation byte makes
    // it (3 << 6) | 0x29 = 0xE9.
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      // A continuation byte with no lead byte before it, or a byte from F8 up, cannot start a
      // sequence.
      return i;
    }
    // A sequence cut off by the end of the text is invalid. This test also keeps the loop below
    // from reading past the end.
    if (i + len > n) return i;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return i;
    }
    i += len;
  }
  return std::string_view::npos;
}

struct CsvRecord {
  std::vector<std::string> cells;
  int line = 0;  // 1-based line on which the record starts
  bool blank = false;  // one empty unquoted field: an empty line
};

// RFC 4180 records. Line ends may be CRLF, LF or CR. Returns false with a message on a
// malformed document.
bool SplitCsv(std::string_view text, std::vector<CsvRecord>& out, std::string& message) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  int line = 1;
  // Each pass reads one record. A line end at the very end of the text leaves i == n, so it adds
  // no empty record: "a,b" followed by CRLF gives one record of two cells.
  while (i < n) {
    CsvRecord rec;
    rec.line = line;
    bool anyQuoted = false;
    std::string cell;
    bool endOfRecord = false;
    while (!endOfRecord) {
      cell.clear();
      if (i < n && text[i] == '"') {
        anyQuoted = true;
        ++i;
        // Kept apart because line moves on with each line break inside the quotes, while the
        // message should point to where the cell opened.
        const int quoteLine = line;
        bool closed = false;
        while (i < n) {
          const char c = text[i];
          if (c == '"') {
            // A doubled quote inside a quoted cell stands for one quote and does not close it:
            // "a""b" reads as a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              cell.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          // Counts CRLF as one line: the CR is skipped when an LF follows, and the LF then counts.
          // The line break itself stays in the cell.
          if (c == '\n' || (c == '\r' && !(i + 1 < n && text[i + 1] == '\n'))) ++line;
          cell.push_back(c);
          ++i;
        }
        if (!closed) {
          message = "unterminated quoted cell starting on line " + std::to_string(quoteLine);
          return false;
        }
        // After the closing quote only a comma, a line end or the end of the text may follow; even
        // a space is an error.
        if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          message = "text after a closing quote on line " + std::to_string(line);
          return false;
        }
      } else {
        // Quotes have a meaning only as the first character of a cell; here they are kept as
        // ordinary text, as are leading and trailing spaces.
        while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          cell.push_back(text[i]);
          ++i;
        }
      }
      rec.cells.push_back(cell);
      if (i >= n) {
        endOfRecord = true;
      } else if (text[i] == ',') {
        ++i;
        // A comma at the very end still opens one more (empty) cell.
        if (i >= n) {
          rec.cells.emplace_back();
          endOfRecord = true;
        }
      } else {
        // Steps over the CR of a CRLF first, so that the pair ends one record and not two.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
        endOfRecord = true;
      }
    }
    // A line holding just "" is not blank, since its cell was quoted. Parse can therefore take it
    // as a header, while a truly empty line is skipped.
    rec.blank = !anyQuoted && rec.cells.size() == 1 && rec.cells[0].empty();
    out.push_back(std::move(rec));
  }
  return true;
}

bool AllEmpty(const std::vector<std::string>& cells) {
  for (const auto& c : cells) {
    if (!c.empty()) return false;
  }
  return true;
}

std::string Quoted(std::string_view s) {
  return "'" + std::string(s) + "'";
}

}  // namespace

// Leaves out an empty row or column, so whole-sheet errors name the worksheet alone. A cell error
// reads like: worksheet 'A', row 'b', column 'c': not an integer: 'x'.
std::string WorksheetError::ToString() const {
  std::string s = "worksheet " + Quoted(worksheet);
  if (!row.empty()) s += ", row " + Quoted(row);
  if (!column.empty()) s += ", column " + Quoted(column);
  s += ": " + message;
  return s;
}

Worksheet::ParseResult Worksheet::Parse(std::string_view csv, std::string name) {
  ParseResult result;
  // Moves the result out, so it may be used only as the last step before returning. It reads name
  // by reference, which must still hold its value at that point.
  auto fail = [&](std::string message) {
    result.error = WorksheetError{name, "", "", std::move(message)};
    return std::move(result);
  };

  // Drops a leading UTF-8 byte-order mark, which would otherwise become part of the first column
  // key. The byte position in the encoding error below counts from after the mark.
  if (csv.size() >= 3 && static_cast<unsigned char>(csv[0]) == 0xEF &&
      static_cast<unsigned char>(csv[1]) == 0xBB && static_cast<unsigned char>(csv[2]) == 0xBF) {
    csv.remove_prefix(3);
  }
  if (const auto bad = InvalidUtf8At(csv); bad != std::string_view::npos) {
    return fail("not UTF-8 text (byte " + std::to_string(bad) + ")");
  }

  std::vector<CsvRecord> records;
  std::string message;
  if (!SplitCsv(csv, records, message)) return fail(message);

  Worksheet sheet;
  // From here on name is moved from, so later errors take the name from the sheet and no longer go
  // through fail.
  sheet.name_ = std::move(name);
  bool haveHeader = false;
  for (auto& rec : records) {
    if (rec.blank) continue;
    if (!haveHeader) {
      sheet.columns_ = std::move(rec.cells);
      haveHeader = true;
      continue;
    }
    // Extra cells are cut so that no row is wider than the header. With 3 columns and a row of 5
    // cells, the cut is silent if the last two are empty and gives a warning otherwise. Shorter
    // rows are left short; CellAt reads their missing cells as empty.
    if (rec.cells.size() > sheet.columns_.size()) {
      bool extraEmpty = true;
      for (std::size_t k = sheet.columns_.size(); k < rec.cells.size(); ++k) {
        if (!rec.cells[k].empty()) extraEmpty = false;
      }
      if (!extraEmpty) {
        result.warnings.push_back("line " + std::to_string(rec.line) + " has " +
                                  std::to_string(rec.cells.size()) + " cells, the header " +
                                  std::to_string(sheet.columns_.size()) +
                                  "; the extra cells are ignored");
      }
      rec.cells.resize(sheet.columns_.size());
    }
    // Published sheets end with rows of empty cells; they are no data.
    if (AllEmpty(rec.cells)) continue;
    sheet.rows_.push_back(std::move(rec.cells));
  }
  // A header whose cells are all empty, such as a line of commas, is refused as well, since no
  // column could be found by key.
  if (!haveHeader || sheet.columns_.empty() || AllEmpty(sheet.columns_)) {
    result.error = WorksheetError{sheet.name_, "", "", "no header row of column keys"};
    return result;
  }
  // The indexes hold positions in the column and row lists, so they are built once both are final.
  sheet.Index(&result.warnings);
  result.sheet = std::move(sheet);
  return result;
}

// Opens in binary mode so that line ends reach the CSV splitter unchanged. The temporary text
// lives until Parse returns, and Parse copies the cells out of it.
Worksheet::ParseResult Worksheet::Load(const std::filesystem::path& path, std::string name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ParseResult result;
    result.error = WorksheetError{name, "", "", "cannot read " + path.string()};
    return result;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), std::move(name));
}

// Builds a sheet from cells already in memory. Unlike Parse, it keeps rows of empty cells and
// gives no warnings for cut cells or repeated keys.
Worksheet Worksheet::FromRows(std::string name, std::vector<std::string> header,
                              std::vector<std::vector<std::string>> rows) {
  Worksheet sheet;
  sheet.name_ = std::move(name);
  sheet.columns_ = std::move(header);
  for (auto& r : rows) {
    if (r.size() > sheet.columns_.size()) r.resize(sheet.columns_.size());
    sheet.rows_.push_back(std::move(r));
  }
  sheet.Index(nullptr);
  return sheet;
}

// Maps column keys and row keys to positions; a row's key is its first cell. On a repeated key
// emplace leaves the first entry in place. Columns and rows with an empty key are left out but
// still count in the numbering, so such a row can be reached by position only. A null warnings
// pointer drops the messages.
void Worksheet::Index(std::vector<std::string>* warnings) {
  columnIndex_.clear();
  rowIndex_.clear();
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    if (columns_[c].empty()) continue;
    if (!columnIndex_.emplace(columns_[c], c).second && warnings) {
      warnings->push_back("column " + Quoted(columns_[c]) + " appears twice; the first is used");
    }
  }
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const std::string& key = rows_[r].empty() ? std::string() : rows_[r][0];
    if (key.empty()) continue;
    if (!rowIndex_.emplace(key, r).second && warnings) {
      warnings->push_back("row key " + Quoted(key) + " appears twice; the first is used");
    }
  }
}

bool Worksheet::HasColumn(std::string_view column) const {
  return ColumnIndex(column).has_value();
}

std::optional<std::size_t> Worksheet::ColumnIndex(std::string_view column) const {
  auto it = columnIndex_.find(std::string(column));
  if (it == columnIndex_.end()) return std::nullopt;
  return it->second;
}

// Returns empty for a position out of range as well as for a row without a key. The view points
// into the sheet's own cell.
std::string_view Worksheet::RowKey(std::size_t position) const {
  if (position >= rows_.size() || rows_[position].empty()) return {};
  return rows_[position][0];
}

bool Worksheet::HasRow(std::string_view rowKey) const {
  return RowPosition(rowKey).has_value();
}

std::optional<std::size_t> Worksheet::RowPosition(std::string_view rowKey) const {
  auto it = rowIndex_.find(std::string(rowKey));
  if (it == rowIndex_.end()) return std::nullopt;
  return it->second;
}

const std::string* Worksheet::Cell(std::string_view rowKey, std::string_view column) const {
  const auto pos = RowPosition(rowKey);
  if (!pos) return nullptr;
  return CellAt(*pos, column);
}

// Null means an unknown row or column. A known column missing from a short row gives a pointer to
// a shared empty string, so callers can tell an empty cell from a wrong key.
const std::string* Worksheet::CellAt(std::size_t position, std::string_view column) const {
  if (position >= rows_.size()) return nullptr;
  const auto col = ColumnIndex(column);
  if (!col) return nullptr;
  static const std::string kEmpty;
  const auto& row = rows_[position];
  return *col < row.size() ? &row[*col] : &kEmpty;
}

std::optional<std::int32_t> Worksheet::ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a minus but no plus, so a plus is removed by hand. The check after it
  // refuses "+-5", which would otherwise read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // The whole text must be used up: "12a" and "1.0" are refused, as is a value outside 32 bits,
  // which from_chars reports as an error.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> Worksheet::ParseReal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                         std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan"; neither counts as a number here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Only 1 is true. Other integers, 2 included, are false, while text such as "true" or an empty
// cell is no flag at all.
std::optional<bool> Worksheet::ParseFlag(std::string_view text) {
  const auto v = ParseInt(text);
  if (!v) return std::nullopt;
  return *v == 1;
}

// Writes the header and then the rows, each padded with empty cells to the header's width and
// ended by CRLF. Cells that hold a comma, quote or line break are quoted with inner quotes
// doubled, the form SplitCsv undoes.
std::string Worksheet::ToCsv() const {
  auto writeCell = [](std::string& out, const std::string& cell) {
    // A leading byte-order mark is quoted, or reading back would take it for the file's own.
    const bool bom = cell.rfind("\xEF\xBB\xBF", 0) == 0;
    if (!bom && cell.find_first_of(",\"\r\n") == std::string::npos) {
      out += cell;
      return;
    }
    out.push_back('"');
    for (char c : cell) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  };
  auto writeRow = [&](std::string& out, const std::vector<std::string>& cells, std::size_t width) {
    for (std::size_t c = 0; c < width; ++c) {
      if (c) out.push_back(',');
      if (c < cells.size()) writeCell(out, cells[c]);
    }
    out += "\r\n";
  };
  std::string out;
  writeRow(out, columns_, columns_.size());
  for (const auto& r : rows_) writeRow(out, r, columns_.size());
  return out;
}

// ---- WorksheetReader -------------------------------------------------------------------

void WorksheetReader::Fail(std::string_view rowKey, std::string_view column, std::string message) {
  if (error_) return;
  error_ = WorksheetError{sheet_.Name(), std::string(rowKey), std::string(column), std::move(message)};
}

// The common path of the typed reads. It returns null once an error is set, so a caller can make a
// run of reads and check for an error once at the end. With both keys checked, the final lookup
// finds a cell, perhaps an empty one.
const std::string* WorksheetReader::Fetch(std::string_view rowKey, std::string_view column) {
  if (error_) return nullptr;
  if (!sheet_.HasRow(rowKey)) {
    Fail(rowKey, column, "no such row");
    return nullptr;
  }
  if (!sheet_.HasColumn(column)) {
    Fail(rowKey, column, "no such column");
    return nullptr;
  }
  return sheet_.Cell(rowKey, column);
}

bool WorksheetReader::RequireRow(std::string_view rowKey) {
  if (error_) return false;
  if (!sheet_.HasRow(rowKey)) {
    Fail(rowKey, "", "no such row");
    return false;
  }
  return true;
}

// Returns 0 on failure, which looks like a real 0 until the error is checked. An empty cell is an
// error here, as it is for Real and Flag.
std::int32_t WorksheetReader::Int(std::string_view rowKey, std::string_view column) {
  const std::string* cell = Fetch(rowKey, column);
  if (!cell) return 0;
  const auto v = Worksheet::ParseInt(*cell);
  if (!v) {
    Fail(rowKey, column, "not an integer: " + Quoted(*cell));
    return 0;
  }
  return *v;
}

float WorksheetReader::Real(std::string_view rowKey, std::string_view column) {
  const std::string* cell = Fetch(rowKey, column);
  if (!cell) return 0.0f;
  const auto v = Worksheet::ParseReal(*cell);
  if (!v) {
    Fail(rowKey, column, "not a number: " + Quoted(*cell));
    return 0.0f;
  }
  return *v;
}

bool WorksheetReader::Flag(std::string_view rowKey, std::string_view column) {
  const std::string* cell = Fetch(rowKey, column);
  if (!cell) return false;
  const auto v = Worksheet::ParseFlag(*cell);
  if (!v) {
    Fail(rowKey, column, "not a flag (an integer, 1 for true): " + Quoted(*cell));
    return false;
  }
  return *v;
}

// The one typed read that accepts an empty cell; empty text therefore means either that or a
// failed lookup.
std::string WorksheetReader::Text(std::string_view rowKey, std::string_view column) {
  const std::string* cell = Fetch(rowKey, column);
  return cell ? *cell : std::string();
}

}  // namespace engine
