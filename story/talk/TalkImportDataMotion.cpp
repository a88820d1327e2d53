/*
 * Row reading works on a copy of the table, leaving the live list as it was until Finish takes
 * over.
 */
#include "story/talk/TalkImportDataMotion.h"

#include "story/talk/TalkRows.h"

TalkImportDataMotion::TalkImportDataMotion() : MasterDataTable("", "TalkDataMotion") {}

std::optional<engine::WorksheetError> TalkImportDataMotion::Read(const engine::Worksheet& sheet, bool commit) {
  TalkImportDataMotion next(*this);
  engine::WorksheetReader reader(sheet);
  Talk::ReadTalkRows(reader, next.talkDataMotionList);
  return Finish(reader, next, commit);
}
