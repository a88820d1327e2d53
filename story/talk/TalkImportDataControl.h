#pragma once
// The control rows of every conversation, refreshable at run time (worksheet "talkDataControlList").
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "story/talk/TalkDataControl.h"

class TalkImportDataControl : public MasterDataTable {
 public:
  TalkImportDataControl();

  std::vector<TalkDataControl> talkDataControlList;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
