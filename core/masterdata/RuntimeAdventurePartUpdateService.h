#pragma once
// Debug tool: when `updateOnPlay` is on, fetches the conversation-scene worksheets (the
// control, text and voice tables of the talk scenes) when the component starts and runs
// their readers, publicly or privately as `sheetStatus` says. Off by default.
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "core/masterdata/SheetStatus.h"
#include "engine/Component.h"

class RuntimeAdventurePartUpdateService : public engine::Component {
 public:
  // The talk tables, added by the story code that owns them; each list's first asset
  // names the worksheet to request.
  std::vector<MasterDataTable*> talkImportDataControl;
  std::vector<MasterDataTable*> talkImportDataText;
  std::vector<MasterDataTable*> talkImportDataVoice;

  bool updateOnPlay = false;
  SheetStatus sheetStatus = SheetStatus::PUBLIC_RECOMMENDED;
  // Set when the voice table has been applied; cleared again once the completion is logged.
  bool isRuntimeUpdateDone = false;

  void Fields(engine::Archive& ar) override;
  void Start() override;
  void Update() override;

  void UpdateStats();

 private:
  void Request(std::vector<MasterDataTable*> RuntimeAdventurePartUpdateService::*list, const char* what,
               bool marksDone);
};
