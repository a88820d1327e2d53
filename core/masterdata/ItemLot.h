#pragma once
// Draw weights of the item boxes for one race situation. Worksheet "ItemLot", one asset
// per row keyed by `situationName`.
#include <cstdint>
#include <string>
#include <vector>

#include "core/masterdata/MasterDataTable.h"
#include "engine/Enum.h"

#define ITEM_LOT_ITEM_MEMBERS(X) \
  X(NONE, 0) X(MUSHROOM_DASH, 1) X(CURSE_OF_WITCH, 2) X(LONG_DASH, 3) X(NORMAL_DASH, 4) \
  X(BULLET, 5) X(THORN_BALL, 6) X(SHINE_BALL, 7) X(NPC_BULLET, 8) X(START_DASH, 9)

class ItemLot : public MasterDataTable {
 public:
  bool operator==(const ItemLot&) const = default;
  // Item and magic kinds, shared by the flight and race code. Boxes draw only 1 to 3.
  ENGINE_ENUM_IN_CLASS(ITEM, int, ITEM_LOT_ITEM_MEMBERS)

  ItemLot();
  explicit ItemLot(std::string situation);

  std::string situationName;
  std::int32_t starDashLot = 0;      // "StarDash": weight of item 1
  std::int32_t curseOfWitchLot = 0;  // "CurseOfWitch": weight of item 2
  std::int32_t longDashLot = 0;      // "LongDash": weight of item 3
  // Computed by the reader: the sum of the weights, and the weights in item order
  // (position k from 1 is the weight of item kind k).
  std::int32_t lotTotal = 0;
  std::vector<std::int32_t> columnArray;

 protected:
  std::optional<engine::WorksheetError> Read(const engine::Worksheet& sheet, bool commit) override;
};

ENGINE_ENUM_TABLE(ItemLot::ITEM, ITEM_LOT_ITEM_MEMBERS)
