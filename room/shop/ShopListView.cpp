/*
 * Lays out the shop's items as a vertical list of equal rows. SetItemList passes the items to the
 * base list, ComputeConditions derives the first visible row and the top-left corner from the
 * scroll offset, and Positioning measures each row down from that corner, so the corner must be
 * computed first.
 */
#include "room/shop/ShopListView.h"

#include <cmath>

#include "engine/Registry.h"
#include "engine/Transform.h"
#include "room/shop/ShopListItemView.h"

void ShopListView::SetItemList(ShopData::ShopCategory tab, std::vector<ShopItemData> list) {
  tab_ = tab;
  std::vector<std::shared_ptr<engine::ListItemData>> rows;
  rows.reserve(list.size());
  for (ShopItemData& item : list) rows.push_back(std::make_shared<ShopItemData>(std::move(item)));
  SetData(std::move(rows));
}

void ShopListView::Init() {
  ResetList();
  SetupList();
}

ShopListItemView* ShopListView::GetItemView(int index) const {
  return static_cast<ShopListItemView*>(ListViewController::GetItemView(index));
}

void ShopListView::ScrollTo(int index) {
  // A hundredth of a row past the boundary, so the first row computes to exactly `index`.
  if (auto* s = scroller.get()) s->scrollOffset = -RowHeight * static_cast<float>(index) + RowHeight / 100;
}

void ShopListView::ComputeConditions() {
  // Rounds the range to whole rows: 4.6 rows become 5, and a repeated call changes nothing more.
  windowCount_ = static_cast<int>(std::lround(range / RowHeight));
  range = RowHeight * static_cast<float>(windowCount_);
  const engine::Vector3 at = transform()->position();
  topLeft_ = at + engine::Vector3::up() * (range / 2) + engine::Vector3::left() * (RowWidth / 2);
  const float offset = ScrollOffset();
  int firstRow = static_cast<int>(offset / RowHeight);
  // The cast cuts towards zero, so negative offsets need one more step: -2.99 rows becomes -2,
  // then -3, and the first index is 3.
  if (offset < 0) firstRow -= 1;
  firstIndex_ = -firstRow;
}

void ShopListView::Positioning(engine::ListItemView& view, int index) {
  // At that offset row 3 lies 0.01 of a row below the top.
  const float down = RowHeight * static_cast<float>(index) + ScrollOffset();
  view.transform()->SetPosition(topLeft_ + engine::Vector3::down() * down);
}

ENGINE_REGISTER_COMPONENT(ShopListView)
