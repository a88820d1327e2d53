/*
 * Decides a row's state by letting each later rule overwrite the one before.
 */
#include "room/shop/ShopItemData.h"

ShopItemData::State ShopItemData::StateOf(const ShopRow& row, int max, bool isPurchased) {
  // Must come first, since ownership would otherwise override it.
  if (row.visibleStageId == -1) return State::Hidden;
  State state = State::Hidden;
  // With visible 3 and unlock 5, a count of 2 gives Hidden, 4 Lock and 5 Unlock.
  if (row.visibleStageId <= max) state = State::Lock;
  if (row.unlockStageId <= max) state = State::Unlock;
  if (isPurchased) state = State::Purchased;
  return state;
}
