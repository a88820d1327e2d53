#pragma once
// Reading the talk tables' rows from a worksheet: the row at list position i has the key
// i + 1, and every field comes from the column named like the field. The list keeps its
// length: worksheet rows beyond it are ignored.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Worksheet.h"

namespace Talk {

template <class Row>
void ReadTalkRows(engine::WorksheetReader& reader, std::vector<Row>& rows) {
  for (std::size_t i = 0; i < rows.size() && reader.Ok(); ++i) {
    const std::string key = std::to_string(i + 1);
    rows[i].Visit([&](const char* column, auto& field) {
      using F = std::decay_t<decltype(field)>;
      if constexpr (std::is_same_v<F, std::string>) {
        field = reader.Text(key, column);
      } else {
        field = reader.Int(key, column);
      }
    });
  }
}

// The spreadsheet document (an alias the reader's settings map to a real document) that
// holds the refreshable talk worksheets.
inline constexpr const char* kTalkScriptSheet = "talk-script";

}  // namespace Talk
