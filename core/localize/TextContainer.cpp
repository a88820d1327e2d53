/*
 * Holds text rows in a list, with a dictionary from string id to list index for lookups. Rows
 * arrive either from a worksheet through UpdateStats or from JSON through Load and Parse, and both
 * paths finish with RebuildDict. Any other change to the list needs the same rebuild, since the
 * dictionary stores positions.
 */
#include "core/localize/TextContainer.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

const std::string kEmpty;

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// The reference stays valid only while the table and its list are unchanged.
const std::string& TextContainer::GetText(std::string_view stringId) const {
  auto it = textDataDict_.find(stringId);
  return it == textDataDict_.end() ? kEmpty : textDataList[it->second].text;
}

void TextContainer::RebuildDict() {
  textDataDict_.clear();
  for (std::size_t i = 0; i < textDataList.size(); ++i) {
    // emplace does not overwrite, so with the same id in rows 3 and 8 the dictionary keeps 3; row
    // 8 stays in the list but is not found by id.
    if (!textDataDict_.emplace(textDataList[i].stringId, i).second) {
      engine::Debug::LogError("TextContainer " + useScene + "_" + locale + ": stringID '" + textDataList[i].stringId +
                              "' が重複しています。最初の行を使います。");
    }
  }
}

// useScene and locale must be set beforehand: they choose the rows and the language column.
void TextContainer::UpdateStats(const engine::Worksheet& sheet) {
  textDataList.clear();
  textDataDict_.clear();
  std::vector<SpreadSheetText> rows;
  for (std::size_t pos = 0; pos < sheet.RowCount(); ++pos) {
    const std::string key(sheet.RowKey(pos));
    // Rows whose key is not a number, such as headings or notes, are skipped without a message, as
    // are rows lacking a numeric int_id.
    if (!engine::Worksheet::ParseInt(key)) continue;
    const std::string* intCell = sheet.CellAt(pos, "int_id");
    auto intId = intCell ? engine::Worksheet::ParseInt(*intCell) : std::nullopt;
    if (!intId) continue;
    SpreadSheetText row;
    row.intId = *intId;
    bool complete = true;
    // A missing cell leaves the field empty and marks the row incomplete, while reading goes on.
    auto read = [&](const char* column, std::string& out) {
      const std::string* cell = sheet.CellAt(pos, column);
      if (!cell) {
        complete = false;
        return;
      }
      out = *cell;
    };
    read("string_id", row.stringId);
    read("description", row.description);
    read("use_scene", row.useScene);
    read("ja_JP", row.ja_JP);
    read("en_US", row.en_US);
    // An incomplete row is reported but still kept. The check comes before the scene filter, so
    // one import reports gaps in other scenes' rows too.
    if (!complete || IsBlank(row.ja_JP) || IsBlank(row.en_US)) {
      engine::Debug::LogError("int_id:" + key + " の行に空白セルが存在しています。空白セルは使用不可なのでデータを確認してください。");
    }
    rows.push_back(std::move(row));
  }
  for (auto& row : rows) {
    if (row.useScene != useScene) continue;
    textDataList.push_back(
        TextData{row.intId, row.stringId, row.description, locale == "ja_JP" ? row.ja_JP : row.en_US});
  }
  RebuildDict();
}

std::shared_ptr<TextContainer> TextContainer::Parse(std::string_view text) {
  // The false argument turns off parse exceptions; malformed JSON comes back as a discarded value
  // instead.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("textDataList") || !doc["textDataList"].is_array())
    return nullptr;
  auto table = std::make_shared<TextContainer>();
  // value() uses its default only for an absent key and throws when the stored type is wrong, so
  // one bad field rejects the whole table.
  try {
    table->associatedSheet = doc.value("associatedSheet", std::string());
    table->associatedWorksheet = doc.value("associatedWorksheet", std::string("LocalizeText"));
    table->useScene = doc.value("useScene", std::string());
    table->locale = doc.value("locale", std::string());
    table->mainFont = doc.value("mainFont", std::string());
    table->systemFont = doc.value("systemFont", std::string());
    for (const auto& row : doc["textDataList"]) {
      const auto* intId = engine::archive::Find(row, "intId");
      table->textDataList.push_back(TextData{intId ? engine::archive::ReadInt(*intId) : 0, row.value("stringId", std::string()),
                                             row.value("description", std::string()),
                                             row.value("text", std::string())});
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("TextContainer: broken table: ") + e.what());
    return nullptr;
  }
  table->RebuildDict();
  return table;
}

std::shared_ptr<TextContainer> TextContainer::Load(const std::string& assetPath) {
  // "Text/TextContainer_X" lives at <assets>/text/TextContainer_X.json.
  std::string rel = assetPath;
  // Only a leading "Text/" is changed; the case matters on case-sensitive file systems.
  if (rel.rfind("Text/", 0) == 0) rel = "text/" + rel.substr(5);
  auto bytes = engine::Files::ReadAll(engine::Application::AssetsPath() / (rel + ".json"));
  if (!bytes) return nullptr;
  return Parse(*bytes);
}
