#pragma once
// One sellable entry of the shop: what it sells, at which prices, and from which cleared-stage
// count it shows and can be bought.
#include <cstdint>
#include <string>

struct ShopRow {
  std::int32_t shopId = 0;
  std::int32_t shopCategory = 0;  // a ShopData::ShopCategory value
  std::int32_t itemId = 0;
  std::int32_t priceOmbrahavenPoint = 0;
  std::int32_t priceMagicStone = 0;
  std::int32_t visibleStageId = 0;  // -1: never listed
  std::int32_t unlockStageId = 0;

  bool operator==(const ShopRow&) const = default;
  std::string ToString() const;
};
