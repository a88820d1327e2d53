/*
 * Fills a copy of the table from a worksheet and passes it to Finish, so reading never alters the
 * live list itself.
 */
#include "story/talk/TalkImportDataFace.h"

#include "story/talk/TalkRows.h"

TalkImportDataFace::TalkImportDataFace() : MasterDataTable("", "TalkDataFace") {}

std::optional<engine::WorksheetError> TalkImportDataFace::Read(const engine::Worksheet& sheet, bool commit) {
  TalkImportDataFace next(*this);
  engine::WorksheetReader reader(sheet);
  Talk::ReadTalkRows(reader, next.talkDataFaceList);
  return Finish(reader, next, commit);
}
