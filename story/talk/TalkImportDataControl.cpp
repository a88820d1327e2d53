/*
 * Reads the sheet's rows into a copy of the table, so the live list stays untouched until Finish
 * gets the copy and commit.
 */
#include "story/talk/TalkImportDataControl.h"

#include "story/talk/TalkRows.h"

TalkImportDataControl::TalkImportDataControl() : MasterDataTable(Talk::kTalkScriptSheet, "talkDataControlList") {}

std::optional<engine::WorksheetError> TalkImportDataControl::Read(const engine::Worksheet& sheet, bool commit) {
  TalkImportDataControl next(*this);
  engine::WorksheetReader reader(sheet);
  Talk::ReadTalkRows(reader, next.talkDataControlList);
  return Finish(reader, next, commit);
}
