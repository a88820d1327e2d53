#pragma once
// The script's lines in both languages, refreshable at run time (worksheet "TalkImportDataText").
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "story/talk/TalkDataText.h"

class TalkImportDataText : public MasterDataTable {
 public:
  TalkImportDataText();

  std::vector<TalkDataText> talkDataTextList;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
