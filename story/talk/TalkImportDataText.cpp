/*
 * Reads the script's lines into a copy of the table, so lines in use don't change before Finish
 * has reader and copy.
 */
#include "story/talk/TalkImportDataText.h"

#include "story/talk/TalkRows.h"

TalkImportDataText::TalkImportDataText() : MasterDataTable(Talk::kTalkScriptSheet, "TalkImportDataText") {}

std::optional<engine::WorksheetError> TalkImportDataText::Read(const engine::Worksheet& sheet, bool commit) {
  TalkImportDataText next(*this);
  engine::WorksheetReader reader(sheet);
  Talk::ReadTalkRows(reader, next.talkDataTextList);
  return Finish(reader, next, commit);
}
