/*
 * Collects the voice rows in a copy of the table and hands that to Finish; the reading leaves the
 * live list alone.
 */
#include "story/talk/TalkImportDataVoice.h"

#include "story/talk/TalkRows.h"

TalkImportDataVoice::TalkImportDataVoice() : MasterDataTable(Talk::kTalkScriptSheet, "Voice") {}

std::optional<engine::WorksheetError> TalkImportDataVoice::Read(const engine::Worksheet& sheet, bool commit) {
  TalkImportDataVoice next(*this);
  engine::WorksheetReader reader(sheet);
  Talk::ReadTalkRows(reader, next.talkDataVoiceList);
  return Finish(reader, next, commit);
}
