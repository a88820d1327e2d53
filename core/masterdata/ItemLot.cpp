/*
 * Reads the three draw weights of one race situation and derives their total and an ordered list
 * from them. The derived values are built in the same copy as the weights, so a commit replaces
 * them together.
 */
#include "core/masterdata/ItemLot.h"

#include "core/masterdata/MasterDataSheets.h"

ItemLot::ItemLot() : MasterDataTable(MasterDataSheets::ItemLot, "ItemLot") {}

ItemLot::ItemLot(std::string situation) : ItemLot() { situationName = std::move(situation); }

std::optional<engine::WorksheetError> ItemLot::Read(const engine::Worksheet& sheet, bool commit) {
  ItemLot next(*this);
  engine::WorksheetReader r(sheet);
  next.starDashLot = r.Int(situationName, "StarDash");
  next.curseOfWitchLot = r.Int(situationName, "CurseOfWitch");
  next.longDashLot = r.Int(situationName, "LongDash");
  if (r.Ok()) {
    // Summed in 64 bits so that the check sees the true total: 2000000000 + 1000000000 + 0 gives
    // 3000000000, which is refused instead of wrapping.
    const long long total = static_cast<long long>(next.starDashLot) + next.curseOfWitchLot + next.longDashLot;
    if (next.starDashLot < 0 || next.curseOfWitchLot < 0 || next.longDashLot < 0 || total > INT32_MAX) {
      // A negative weight or an overflowing total would make the draw meaningless.
      return engine::WorksheetError{sheet.Name(), situationName, "",
                                    "weights must be 0 or more and sum to a 32-bit total"};
    }
    next.lotTotal = static_cast<std::int32_t>(total);
    // Weights 50, 30 and 20 give a lotTotal of 100 and {50, 30, 20}; index 0 belongs to item kind
    // 1.
    next.columnArray = {next.starDashLot, next.curseOfWitchLot, next.longDashLot};
  }
  return Finish(r, next, commit);
}
