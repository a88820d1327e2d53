/*
 * Reads six columns of emotion ids into parallel arrays, with worksheet row i+1 at index i. Read
 * works on a copy of the table and hands it to Finish with the commit flag, so Read itself does
 * not change the stored arrays.
 */
#include "core/masterdata/RacePartnerEmotion.h"

#include <string>

#include "core/masterdata/MasterDataSheets.h"

RacePartnerEmotion::RacePartnerEmotion() : MasterDataTable(MasterDataSheets::PartnerEmotion, "PartnerEmotion") {}

std::optional<engine::WorksheetError> RacePartnerEmotion::Read(const engine::Worksheet& sheet, bool commit) {
  // Zero rows ends without an error, and the stored arrays stay as they are.
  if (numberOfRow == 0) return std::nullopt;
  // Has to come before the cast below, which would turn -1 into a huge unsigned count.
  if (numberOfRow < 0) {
    return engine::WorksheetError{sheet.Name(), "", "", "numberOfRow is negative: " + std::to_string(numberOfRow)};
  }
  RacePartnerEmotion next(*this);
  const auto n = static_cast<std::size_t>(numberOfRow);
  // Gives each column exactly n entries, so the indexed writes below stay in bounds whatever
  // length was stored.
  for (auto* column : {&next.EmoID_Buff, &next.EmoID_Debuff, &next.EmoID_RankUp, &next.EmoID_RankDown,
                       &next.EmoID_UseMagic, &next.EmoID_LastRap}) {
    column->assign(n, 0);
  }
  engine::WorksheetReader r(sheet);
  for (std::size_t i = 0; i < n && r.Ok(); ++i) {
    const std::string key = std::to_string(i + 1);
    next.EmoID_Buff[i] = r.Int(key, "Buff");
    next.EmoID_Debuff[i] = r.Int(key, "Debuff");
    next.EmoID_RankUp[i] = r.Int(key, "RankUp");
    next.EmoID_RankDown[i] = r.Int(key, "RankDown");
    next.EmoID_UseMagic[i] = r.Int(key, "UseMagic");
    next.EmoID_LastRap[i] = r.Int(key, "LastRap");
  }
  return Finish(r, next, commit);
}
