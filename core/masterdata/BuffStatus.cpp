/*
 * Fills one buff's factors, costs and flags from the row that the asset's own ID selects, working
 * on a copy that Finish commits as a whole or drops. The ID given to the constructor has to be in
 * place before the read.
 */
#include "core/masterdata/BuffStatus.h"

#include "core/masterdata/MasterDataSheets.h"

BuffStatus::BuffStatus() : MasterDataTable(MasterDataSheets::Buff, "Buff") {}

BuffStatus::BuffStatus(std::string id) : BuffStatus() { ID = std::move(id); }

std::optional<engine::WorksheetError> BuffStatus::Read(const engine::Worksheet& sheet, bool commit) {
  BuffStatus next(*this);
  engine::WorksheetReader r(sheet);
  next.buffName = r.Text(ID, "buffName");
  next.maxSpeed = r.Real(ID, "maxSpeed");
  next.acceleration = r.Real(ID, "acceleration");
  next.controll = r.Real(ID, "controll");
  next.magicRegeneration = r.Real(ID, "magicRegeneration");
  next.magicCost = r.Real(ID, "magicCost");
  next.duration = r.Real(ID, "duration");
  next.canAvoidDebuff = r.Flag(ID, "canAvoidDebuff");
  // The private flags carry a trailing underscore that their column names lack; outside code sees
  // them only through the getters.
  next.isDebuff_ = r.Flag(ID, "isDebuff");
  next.stopUsingMagic_ = r.Flag(ID, "stopUsingMagic");
  next.canBashEnemy_ = r.Flag(ID, "canBashEnemy");
  return Finish(r, next, commit);
}
