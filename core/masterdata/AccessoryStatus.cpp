/*
 * Fills one accessory from the worksheet row whose key is its ID. Read collects the cells into a
 * copy and passes that copy, the reader and the commit flag to Finish, which returns the outcome.
 */
#include "core/masterdata/AccessoryStatus.h"

#include "core/masterdata/MasterDataSheets.h"

AccessoryStatus::AccessoryStatus() : MasterDataTable(MasterDataSheets::Equipment, "Accessories") {}

// Delegates so that the worksheet binding is set in one place; ID must be set before Read can find
// a row.
AccessoryStatus::AccessoryStatus(std::string id) : AccessoryStatus() { ID = std::move(id); }

std::optional<engine::WorksheetError> AccessoryStatus::Read(const engine::Worksheet& sheet, bool commit) {
  // Starting from a copy carries over ID, which is not read from the sheet.
  AccessoryStatus next(*this);
  engine::WorksheetReader r(sheet);
  next.accessoryName = r.Text(ID, "accessoryName");
  next.rank = r.Int(ID, "rank");
  next.type = r.Int(ID, "type");
  next.skillId = r.Int(ID, "skillId");
  next.defaultSpeed = r.Real(ID, "defaultSpeed");
  next.defaultAcceleration = r.Real(ID, "defaultAcceleration");
  next.defaultControll = r.Real(ID, "defaultControll");
  next.accelerationMagnification = r.Real(ID, "accelerationMagnification");
  next.controllMagnification = r.Real(ID, "controllMagnification");
  next.displayName = r.Text(ID, "displayName");
  next.description = r.Text(ID, "description");
  next.descriptionShort = r.Text(ID, "descriptionShort");
  return Finish(r, next, commit);
}
