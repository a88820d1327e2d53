/*
 * Holds the online battle's settings, filled from one worksheet row or from a component's archive,
 * with Stored giving a copy of the shared row. Finish commits a worksheet read only as a whole.
 */
#include "core/masterdata/MultiBattleSettings.h"

#include "core/masterdata/MasterData.h"
#include "core/masterdata/MasterDataSheets.h"
#include "engine/Worksheet.h"

MultiBattleSettings::MultiBattleSettings() : MasterDataTable(MasterDataSheets::MultiBattle, kWorksheet) {}

void MultiBattleSettings::Fields(engine::Archive& ar) {
  ar("itemName", itemName);
  ar("roundMaxTime", roundMaxTime);
  ar("laserType", laserType);
  ar("bombSelectPer", bombSelectPer);
  ar("laserSelectPer", laserSelectPer);
}

std::optional<engine::WorksheetError> MultiBattleSettings::Read(const engine::Worksheet& sheet, bool commit) {
  MultiBattleSettings next(*this);
  engine::WorksheetReader r(sheet);
  // Seconds become milliseconds: 180 in the sheet gives 180000, the same as the default. Fields
  // applies no factor, so an archive holds milliseconds.
  next.roundMaxTime = r.Real(itemName, "RoundMaxTime") * 1000.0f;
  next.laserType = r.Real(itemName, "LaserType");
  next.bombSelectPer = r.Real(itemName, "BombSelectPer");
  next.laserSelectPer = r.Real(itemName, "LaserSelectPer");
  return Finish(r, next, commit);
}

MultiBattleSettings MultiBattleSettings::Stored() { return MasterData::Instance().multiBattleSettings; }
