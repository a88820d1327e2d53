/*
 * Fills the slot names and the info panel, and swaps the selected name for the panel in two
 * tweens. SetInfoViewParam sets the panel's content and, if asked, runs PlayModListAnimation,
 * which places the names, shrinks the selected one and then grows the panel in its place. Both
 * tweens use the one tween field, so IsTweenPlaying and OnDestroy deal with whichever is current.
 */
#include "room/customize/ModSlotListView.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

namespace {
// Gives null for an index outside the list as well as for an unset anchor; callers then leave the
// position as it was.
engine::Transform* At(const std::vector<engine::Ref<engine::Transform>>& anchors, int i) {
  return i >= 0 && i < static_cast<int>(anchors.size()) ? anchors[static_cast<size_t>(i)].get() : nullptr;
}

engine::TweenPtr ScaleY(engine::Transform* t, float to, float seconds) {
  // The lambdas hold a Ref, not the raw pointer, because they run on later frames, when the
  // transform may be gone.
  engine::Ref<engine::Transform> ref(t);
  auto tw = engine::Tweens::To([ref] { return ref ? ref->localScale().y : 0.0f; },
                               [ref](float y) {
                                 if (!ref) return;
                                 // The scale is read afresh on each step so that only y is driven
                                 // and x and z keep their present values.
                                 engine::Vector3 s = ref->localScale();
                                 s.y = y;
                                 ref->SetLocalScale(s);
                               },
                               to, seconds);
  tw->SetLink(t);
  return tw;
}
}  // namespace

const AccessoryStatus& ModSlotListView::EmptySlotRow() {
  static const AccessoryStatus row = [] {
    AccessoryStatus r;
    r.displayName = "MENU_LABEL_NONE";
    return r;
  }();
  return row;
}

void ModSlotListView::SetModNames(const std::vector<const AccessoryStatus*>& rows) {
  // Views beyond the end of rows get the empty-slot row, so a short list clears the names left
  // from an earlier call.
  for (size_t i = 0; i < modNameViews.size(); ++i)
    if (ModNameView* name = modNameViews[i].get()) name->SetParam(RowOrEmpty(i < rows.size() ? rows[i] : nullptr));
}

void ModSlotListView::SetInfoViewParam(const AccessoryStatus& row, int slot, bool animate) {
  if (ModInfoView* info = modInfoView.get()) info->SetParam(row);
  if (animate) PlayModListAnimation(slot);
}

void ModSlotListView::PlayModListAnimation(int slot) {
  for (size_t i = 0; i < modNameViews.size(); ++i) {
    ModNameView* name = modNameViews[i].get();
    if (!name) continue;
    engine::Transform* t = name->transform();
    engine::Vector3 s = t->localScale();
    // The name selected last time was shrunk to height 0; full height brings it back before the
    // new choice closes.
    t->SetLocalScale({s.x, 1, s.z});
    const int j = static_cast<int>(i);
    // With slot 2, names 0 and 1 take their top anchors, name 2 its default one, and names 3 and 4
    // their bottom ones.
    const auto& anchors = j == slot ? defaultModNamePositions : (j < slot ? topModNamePositions : bottomModNamePositions);
    if (engine::Transform* a = At(anchors, j)) t->SetPosition(a->position());
  }
  ModInfoView* info = modInfoView.get();
  if (info) {
    engine::Transform* t = info->transform();
    if (engine::Transform* a = At(defaultModNamePositions, slot)) t->SetPosition(a->position());
    engine::Vector3 s = t->localScale();
    // The panel starts flat in the selected name's place, so it stays unseen until the name has
    // closed.
    t->SetLocalScale({s.x, 0, s.z});
  }
  // Without this, an animation cut short by a new selection would go on scaling, or open the panel
  // too early.
  if (tween) tween->Kill();
  ModNameView* name = slot >= 0 && slot < static_cast<int>(modNameViews.size()) ? modNameViews[static_cast<size_t>(slot)].get() : nullptr;
  engine::Ref<ModInfoView> infoRef(info);
  auto open = [this, infoRef] {
    if (ModInfoView* i = infoRef.get()) tween = ScaleY(i->transform(), 1.2f, openDuration);
  };
  // The panel opens when the name has shrunk; with no view for the slot there is nothing to wait
  // for and it opens at once.
  if (name) {
    tween = ScaleY(name->transform(), 0, closeDuration);
    tween->OnComplete(open);
  } else {
    open();
  }
}

void ModSlotListView::SetInfoViewLine(ModInfoView::LineIconPosition from, engine::Vector3 endPoint) {
  if (ModInfoView* info = modInfoView.get()) info->SetLine(from, endPoint);
}

void ModSlotListView::SetModSlotCount(int count) {
  for (size_t i = 0; i < modNameViews.size(); ++i)
    if (ModNameView* name = modNameViews[i].get()) name->gameObject()->SetActive(static_cast<int>(i) < count);
}

void ModSlotListView::OnDestroy() {
  if (tween) tween->Kill();
}

void ModSlotListView::Fields(engine::Archive& ar) {
  ar("modInfoView", modInfoView);
  ar("modNameViews", modNameViews);
  ar("defaultModNamePositions", defaultModNamePositions);
  ar("topModNamePositions", topModNamePositions);
  ar("bottomModNamePositions", bottomModNamePositions);
  ar("closeDuration", closeDuration);
  ar("openDuration", openDuration);
}

ENGINE_REGISTER_COMPONENT(ModSlotListView)
