#pragma once
// The shop's list of rows: a window of seven rows of 0.12 m hanging from the top-left corner
// of its height, scrolled a whole row at a time by the board.
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/ListView.h"
#include "room/shop/ShopData.h"
#include "room/shop/ShopItemData.h"

class ShopListItemView;

class ShopListView : public engine::ListViewController {
 public:
  static constexpr int MaxCountOfListItem = 7;
  static constexpr float RowHeight = 0.12f;
  static constexpr float RowWidth = 0.7f;
  static constexpr float RowDepth = 0.02f;

  ShopListView() { itemSize = RowHeight; }

  void SetItemList(ShopData::ShopCategory tab, std::vector<ShopItemData> list);
  void Init();
  ShopListItemView* GetItemView(int index) const;
  ShopListItemView* GetFirstItemView() const { return GetItemView(0); }
  void ScrollTo(int index);
  ShopData::ShopCategory Tab() const { return tab_; }
  int Count() const { return static_cast<int>(Data().size()); }

 protected:
  void ComputeConditions() override;
  void Positioning(engine::ListItemView& view, int index) override;

 private:
  ShopData::ShopCategory tab_ = ShopData::ShopCategory::Broom;
  engine::Vector3 topLeft_;
};
