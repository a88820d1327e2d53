#pragma once
// The stored text table of one use scene in one locale ("Text/TextContainer_Common_ja_JP").
// Filled offline from the worksheet "LocalizeText" (UpdateStats; tools/texts_audio_text_tables.py
// writes the shipped tables the same way) and looked up by text id name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Worksheet.h"

class TextContainer {
 public:
  struct TextData {
    std::int32_t intId = 0;
    std::string stringId;
    std::string description;
    std::string text;
    bool operator==(const TextData&) const = default;
  };

  // One worksheet row as the offline import reads it.
  struct SpreadSheetText {
    std::int32_t intId = 0;
    std::string stringId, description, useScene, ja_JP, en_US;
  };

  std::string associatedSheet;
  std::string associatedWorksheet = "LocalizeText";
  std::string useScene;
  std::string locale;  // "ja_JP" or "en_US": chooses the language column
  std::string mainFont;
  std::string systemFont;
  std::vector<TextData> textDataList;  // worksheet order

  // The row's text, or "" when the id is not in the table.
  const std::string& GetText(std::string_view stringId) const;
  const std::string& MainFont() const { return mainFont; }
  const std::string& SystemFont() const { return systemFont; }
  bool Contains(std::string_view stringId) const { return textDataDict_.count(stringId) > 0; }

  // Offline import: replaces the rows with the worksheet's rows of this table's use scene.
  void UpdateStats(const engine::Worksheet& sheet);

  // A stored table by asset path ("Text/TextContainer_Common_ja_JP"), or nullptr when there
  // is no such asset or it is no text table (silently: a scene may have no table).
  static std::shared_ptr<TextContainer> Load(const std::string& assetPath);
  static std::shared_ptr<TextContainer> Parse(std::string_view json);

 private:
  void RebuildDict();
  std::map<std::string, std::size_t, std::less<>> textDataDict_;  // string id -> row
};
