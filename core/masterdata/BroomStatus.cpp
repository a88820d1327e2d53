/*
 * Reads one broom's row, selected by the asset's own ID, into a copy; Finish swaps the copy in
 * only when the reader reports no error and a commit was asked for. ID must be set before any
 * read, which the one-argument constructor does.
 */
#include "core/masterdata/BroomStatus.h"

#include "core/masterdata/MasterDataSheets.h"

BroomStatus::BroomStatus() : MasterDataTable(MasterDataSheets::Equipment, "Brooms") {}

BroomStatus::BroomStatus(std::string id) : BroomStatus() { ID = std::move(id); }

std::optional<engine::WorksheetError> BroomStatus::Read(const engine::Worksheet& sheet, bool commit) {
  // Starting from *this carries over ID and the worksheet names, which no read below sets and
  // Finish would otherwise overwrite with blanks.
  BroomStatus next(*this);
  engine::WorksheetReader r(sheet);
  next.broomName = r.Text(ID, "broomName");
  next.defaultSpeed = r.Real(ID, "defaultSpeed");
  next.defaultAcceleration = r.Real(ID, "defaultAcceleration");
  next.defaultControll = r.Real(ID, "defaultControll");
  next.accelerationMagnification = r.Real(ID, "accelerationMagnification");
  next.controllMagnification = r.Real(ID, "controllMagnification");
  next.rank = r.Int(ID, "rank");
  next.slot = r.Int(ID, "slot");
  next.price = r.Real(ID, "price");
  next.displayName = r.Text(ID, "displayName");
  next.description = r.Text(ID, "description");
  next.descriptionShort = r.Text(ID, "descriptionShort");
  return Finish(r, next, commit);
}
