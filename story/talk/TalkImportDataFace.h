#pragma once
// Names of the face numbers, for the script's authors. Shipped only.
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "story/talk/TalkDataFace.h"

class TalkImportDataFace : public MasterDataTable {
 public:
  TalkImportDataFace();

  std::vector<TalkDataFace> talkDataFaceList;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
