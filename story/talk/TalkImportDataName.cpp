/*
 * Parses the rows into a copy of this table and leaves it to Finish, so the live names aren't
 * overwritten midway.
 */
#include "story/talk/TalkImportDataName.h"

#include "story/talk/TalkRows.h"

TalkImportDataName::TalkImportDataName() : MasterDataTable("", "TalkDataName") {}

std::optional<engine::WorksheetError> TalkImportDataName::Read(const engine::Worksheet& sheet, bool commit) {
  TalkImportDataName next(*this);
  engine::WorksheetReader reader(sheet);
  Talk::ReadTalkRows(reader, next.talkDataNameList);
  return Finish(reader, next, commit);
}
