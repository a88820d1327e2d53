#pragma once
// A scrolling list that holds views only for the rows in its window. Each row's data names the
// template its view is made from; a view that scrolls out of the window is parked and reused
// for the next row that scrolls in with the same template, so a long list costs no more
// objects than its window.
//
//   controller->SetData(rows);            // ResetList + SetupList
//   scroller->scrollOffset = ...;         // the window follows at the next LateUpdate
//   ListItemView* v = controller->GetItemView(3);  // nullptr outside the window
//
// The geometry is the derived list's: ComputeConditions decides how many rows the window
// holds and which row comes first, Positioning places one view. The defaults stack rows of
// `itemSize` down the local y axis from the top of `range`.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

// One row of a list. Derived data adds the row's fields.
struct ListItemData {
  virtual ~ListItemData() = default;
  // The name of the template (its file name) the row's view is made from.
  std::string templateName;
};

// The component on a row's template that shows one row's data.
class ListItemView : public Component {
 public:
  // Called each time the view takes a row (also when a parked view is reused).
  virtual void Setup(const ListItemData& data, int index) { dataIndex_ = index; }
  int DataIndex() const { return dataIndex_; }

 protected:
  int dataIndex_ = -1;

 private:
  friend class ListViewController;
  std::string templateName_;  // the pool it returns to
};

// Holds the scroll position. Its own input (the right thumb stick) can be switched off, for
// lists that a game scrolls itself.
class ListViewScroller : public Component {
 public:
  float scrollOffset = 0;
  float scrollSpeed = 0.01f;  // per frame at full stick
  bool inputEnabled = true;

  void Update() override {
    if (inputEnabled) HandleInput();
  }
  void Fields(Archive& ar) override;

 protected:
  virtual void HandleInput();
};

class ListViewController : public Component {
 public:
  // Designers' data: the row templates (asset paths) and the window's geometry.
  std::vector<PrefabRef> itemTemplates;
  Ref<ListViewScroller> scroller;
  float range = 1.0f;     // the window's extent
  float itemSize = 0.1f;  // one row's extent

  // Replaces the rows and rebuilds the window.
  void SetData(std::vector<std::shared_ptr<ListItemData>> rows);
  // Parks every view and forgets the window (the rows stay).
  void ResetList();
  // Computes the window and makes the views for it.
  void SetupList();
  // The view showing row `index`, or nullptr when the row is outside the window or missing.
  ListItemView* GetItemView(int index) const;

  const std::vector<std::shared_ptr<ListItemData>>& Data() const { return data_; }
  int WindowCount() const { return windowCount_; }
  int FirstIndex() const { return firstIndex_; }
  // Views made so far, live or parked (tests: a long list makes no more than its window).
  int CreatedViewCount() const { return created_; }

  void LateUpdate() override;
  void OnDestroy() override;
  void Fields(Archive& ar) override;

 protected:
  // Sets windowCount_ and firstIndex_ from the scroll position.
  virtual void ComputeConditions();
  // Places the view of row `index`.
  virtual void Positioning(ListItemView& view, int index);
  float ScrollOffset() const;

  int windowCount_ = 0;
  int firstIndex_ = 0;

 private:
  void Refresh();
  ListItemView* Take(const std::string& templateName);
  void Park(ListItemView* view);

  std::vector<std::shared_ptr<ListItemData>> data_;
  std::map<int, Ref<ListItemView>> shown_;
  std::map<std::string, std::vector<Ref<ListItemView>>> parked_;
  float lastOffset_ = 0;
  bool setUp_ = false;
  int created_ = 0;
};

}  // namespace engine
