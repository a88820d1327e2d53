#pragma once
// The shop list's scroll position: the board scrolls it by row on flicks, so the stick
// does nothing here.
#include "engine/ui/ListView.h"

class ShopListViewScroller : public engine::ListViewScroller {
 public:
  ShopListViewScroller() { scrollSpeed = 0.01f; }

 protected:
  void HandleInput() override {}
};
