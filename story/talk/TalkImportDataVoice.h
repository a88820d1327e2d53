#pragma once
// The lines' voice clips, refreshable at run time (worksheet "Voice").
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "story/talk/TalkDataVoice.h"

class TalkImportDataVoice : public MasterDataTable {
 public:
  TalkImportDataVoice();

  std::vector<TalkDataVoice> talkDataVoiceList;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
