#pragma once
// The speakers' names. Shipped only: no worksheet refreshes it.
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "story/talk/TalkDataName.h"

class TalkImportDataName : public MasterDataTable {
 public:
  TalkImportDataName();

  std::vector<TalkDataName> talkDataNameList;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};
