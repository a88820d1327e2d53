/*
 * Requests the three talk worksheets and applies each answer to every asset in the matching list.
 * Start leads to UpdateStats, which checks that reading is possible and then calls Request once
 * per list. Answers come back through a handler, and the voice answer raises the flag that Update
 * turns into a log line.
 */
#include "core/masterdata/RuntimeAdventurePartUpdateService.h"

#include "core/masterdata/MasterDataRefresh.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SpreadsheetReader.h"

ENGINE_REGISTER_COMPONENT(RuntimeAdventurePartUpdateService)

void RuntimeAdventurePartUpdateService::Fields(engine::Archive& ar) {
  ar("updateOnPlay", updateOnPlay);
  ar("sheetStatus", sheetStatus);
}

void RuntimeAdventurePartUpdateService::Start() {
  if (updateOnPlay) UpdateStats();
}

void RuntimeAdventurePartUpdateService::Update() {
  if (isRuntimeUpdateDone) {
    engine::Debug::Log("############# Adventure part update complete ##############");
    // Clearing the flag keeps the message to one line per completed refresh and lets a later
    // UpdateStats report again.
    isRuntimeUpdateDone = false;
  }
}

void RuntimeAdventurePartUpdateService::Request(
    std::vector<MasterDataTable*> RuntimeAdventurePartUpdateService::*list, const char* what, bool marksDone) {
  // The first asset only supplies the sheet and worksheet names; without one there is nothing to
  // address the request to.
  MasterDataTable* first = MasterDataRefresh::First(this->*list);
  if (!first) {
    engine::Debug::LogWarning(std::string("Adventure part refresh: no ") + what + " asset to refresh");
    return;
  }
  engine::Ref<RuntimeAdventurePartUpdateService> self(this);
  // The list is captured as a pointer to member and looked up when the answer arrives, so the
  // handler works on the list's contents at that moment.
  auto handler = [self, list, marksDone](const engine::Worksheet& sheet) {
    auto* service = self.get();
    if (!service) return;
    const bool ok = MasterDataRefresh::ApplyToAll(service->*list, sheet);
    if (ok && marksDone) service->isRuntimeUpdateDone = true;
  };
  if (sheetStatus == SheetStatus::PRIVATE) {
    engine::SpreadsheetReader::PrivateRead(first->associatedSheet, first->associatedWorksheet, handler);
  } else {
    engine::SpreadsheetReader::PublicRead(first->associatedSheet, first->associatedWorksheet, handler);
  }
}

void RuntimeAdventurePartUpdateService::UpdateStats() {
  const auto access = sheetStatus == SheetStatus::PRIVATE ? engine::SpreadsheetReader::Access::Private
                                                          : engine::SpreadsheetReader::Access::Public;
  // Checked once up front, so an unavailable reader gives one warning instead of one for each
  // table.
  if (auto why = engine::SpreadsheetReader::CannotRead(access)) {
    engine::Debug::LogWarning("The talk scenes cannot be refreshed from the spreadsheets: " + *why);
    return;
  }
  using Self = RuntimeAdventurePartUpdateService;
  Request(&Self::talkImportDataControl, "talk control", false);
  Request(&Self::talkImportDataText, "talk text", false);
  Request(&Self::talkImportDataVoice, "talk voice", true);
}
