#pragma once
// The tutorial step table: one row per step of every tutorial stage, in step order. The
// worksheet "tutorialData" keys its rows "1" ... numberOfRow; element i of each column array
// holds row i+1. The shipped rows are assets/data/story/tutorialData.csv.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/masterdata/MasterDataTable.h"

class TutorialData : public MasterDataTable {
 public:
  // The alias of the spreadsheet document that holds the worksheet (see MasterDataSheets.h).
  static constexpr const char* kSheet = "tutorial-steps";
  static constexpr const char* kWorksheet = "tutorialData";

  TutorialData();
  bool operator==(const TutorialData&) const = default;

  std::int32_t numberOfRow = 0;
  std::vector<std::int32_t> stage_idArray;
  std::vector<std::string> dialog_textArray;
  std::vector<std::string> retry_dialog_textArray;
  std::vector<std::string> dialog_voiceArray;
  std::vector<std::string> retry_dialog_voiceArray;
  std::vector<std::int32_t> dialog_positionArray;
  std::vector<std::string> dialog_textureArray;
  std::vector<std::string> dialog_movieArray;
  std::vector<std::string> active_objectArray;
  std::vector<std::int32_t> proceed_idArray;

  // The shipped table, read once; a world reset puts it back.
  static TutorialData& Instance();
  static std::filesystem::path DefaultPath();
  // Reads a whole worksheet file: numberOfRow becomes its row count. False (logged) when the
  // file or a cell is broken; the table is then as it was.
  bool LoadFrom(const std::filesystem::path& csv);

 protected:
  // With numberOfRow 0 nothing changes; otherwise every array is rebuilt with numberOfRow
  // entries, all or nothing.
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
