/*
 * Formats the seven fields of a row, in declaration order, as one line of text.
 */
#include "room/shop/ShopRow.h"

#include "engine/Log.h"

std::string ShopRow::ToString() const {
  return engine::Format("ShopRow : {0}, {1}, {2}, {3}, {4}, {5}, {6}", shopId, shopCategory, itemId,
                        priceOmbrahavenPoint, priceMagicStone, visibleStageId, unlockStageId);
}
