#pragma once
// Names of the motion numbers, for the script's authors. Shipped only.
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "story/talk/TalkDataMotion.h"

class TalkImportDataMotion : public MasterDataTable {
 public:
  TalkImportDataMotion();

  std::vector<TalkDataMotion> talkDataMotionList;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
