/*
 * Keeps a map from row index to view in step with the scroll offset. SetData stores the rows,
 * parks the views shown so far and refreshes; after that LateUpdate refreshes only when the offset
 * has changed, so a new range or itemSize alone has no effect until then. A refresh gets the
 * window from the virtual geometry methods, parks views outside it, then finds a pooled or new
 * view for each uncovered row and positions it.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/vr/VRRuntime.h"

namespace engine {

void ListViewScroller::HandleInput() {
  scrollOffset += VRRuntime::GetThumbstick(VRHand::Right).y * scrollSpeed;
}

void ListViewScroller::Fields(Archive& ar) {
  ar("scrollOffset", scrollOffset);
  ar("scrollSpeed", scrollSpeed);
  ar("inputEnabled", inputEnabled);
}

float ListViewController::ScrollOffset() const {
  const ListViewScroller* s = scroller.get();
  return s ? s->scrollOffset : 0.0f;
}

void ListViewController::SetData(std::vector<std::shared_ptr<ListItemData>> rows) {
  data_ = std::move(rows);
  ResetList();
  SetupList();
}

void ListViewController::ResetList() {
  for (auto& [index, view] : shown_) Park(view.get());
  shown_.clear();
  windowCount_ = 0;
  firstIndex_ = 0;
  setUp_ = false;
}

void ListViewController::SetupList() {
  setUp_ = true;
  Refresh();
}

ListItemView* ListViewController::GetItemView(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.get();
}

void ListViewController::LateUpdate() {
  // Exact comparison is enough, because lastOffset_ is a plain copy of this value taken by
  // Refresh.
  if (setUp_ && ScrollOffset() != lastOffset_) Refresh();
}

void ListViewController::ComputeConditions() {
  const float size = itemSize > 0 ? itemSize : 1.0f;
  // With range 1 and itemSize 0.1 the window holds 10 rows; at offset 0.25 the first is floor(2.5)
  // = 2. A negative offset gives 0.
  windowCount_ = std::max(0, static_cast<int>(std::lround(range / size)));
  firstIndex_ = std::max(0, static_cast<int>(std::floor(ScrollOffset() / size)));
}

void ListViewController::Positioning(ListItemView& view, int index) {
  const float size = itemSize > 0 ? itemSize : 1.0f;
  // Places the row's centre: with range 1, size 0.1 and offset 0, row 0 sits at y 0.45 and row 1
  // at 0.35. A larger offset moves the rows up.
  view.transform()->SetLocalPosition({0, range / 2 - size * (static_cast<float>(index) + 0.5f) + ScrollOffset(), 0});
}

void ListViewController::Refresh() {
  lastOffset_ = ScrollOffset();
  ComputeConditions();
  const int count = static_cast<int>(data_.size());
  // Scrolling past the end leaves an empty window: with 5 rows and firstIndex_ 8, first and last
  // are both 5 and every view is parked.
  const int first = std::clamp(firstIndex_, 0, count);
  const int last = std::clamp(firstIndex_ + windowCount_, first, count);  // one past
  // Park what left the window first, so the rows coming in can reuse those views.
  for (auto it = shown_.begin(); it != shown_.end();) {
    ListItemView* view = it->second.get();
    if (!view || it->first < first || it->first >= last) {
      if (view) Park(view);
      it = shown_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i < last; ++i) {
    const ListItemData* row = data_[static_cast<size_t>(i)].get();
    if (!row) continue;
    ListItemView* view = GetItemView(i);
    if (!view) {
      view = Take(row->templateName);
      // The row stays without a view and is tried again at the next refresh.
      if (!view) continue;
      shown_[i] = Ref<ListItemView>(view);
      // Runs only when a view is bound to a row; a view that stays in the window is just moved, so
      // edited row data does not show until the row is bound again.
      view->Setup(*row, i);
    }
    Positioning(*view, i);
  }
}

ListItemView* ListViewController::Take(const std::string& templateName) {
  auto& pool = parked_[templateName];
  while (!pool.empty()) {
    Ref<ListItemView> view = pool.back();
    pool.pop_back();
    // A parked view may be gone by now; such entries are dropped until a live one turns up.
    if (ListItemView* v = view.get()) {
      v->gameObject()->SetActive(true);
      return v;
    }
  }
  for (const PrefabRef& t : itemTemplates) {
    if (std::filesystem::path(t.path).filename().string() != templateName) continue;
    const Prefab* prefab = t.get();
    if (!prefab) break;
    GameObject* go = Instantiate(*prefab, transform());
    ListItemView* view = go->GetComponent<ListItemView>();
    if (!view) {
      Debug::LogError("List view " + gameObject()->name() + ": the template " + templateName +
                      " has no list item view");
      Object::Destroy(go);
      return nullptr;
    }
    // Park files the view under this name, so it must equal the name Take looks up.
    view->templateName_ = templateName;
    ++created_;
    return view;
  }
  Debug::LogError("List view " + gameObject()->name() + ": no template is named " + templateName);
  return nullptr;
}

void ListViewController::Park(ListItemView* view) {
  if (!view) return;
  view->gameObject()->SetActive(false);
  parked_[view->templateName_].push_back(Ref<ListItemView>(view));
}

void ListViewController::OnDestroy() {
  shown_.clear();
  parked_.clear();
}

void ListViewController::Fields(Archive& ar) {
  ar("itemTemplates", itemTemplates);
  ar("scroller", scroller);
  ar("range", range);
  ar("itemSize", itemSize);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT_AS(engine::ListViewScroller, ListViewScroller)
ENGINE_REGISTER_COMPONENT_AS(engine::ListViewController, ListViewController)
