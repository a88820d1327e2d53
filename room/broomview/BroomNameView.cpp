/*
 * Writes a broom row's localised name, rank and page text into the name line, then hides the slot
 * icons and shows the one for its slot count.
 */
#include "room/broomview/BroomNameView.h"

#include <algorithm>

#include "engine/Registry.h"

void BroomNameView::SetParam(const BroomStatus& broom, const std::string& page) {
  broomNameText.Set(LocalisedText(broom.displayName));
  if (auto* r = rankView.get()) r->SetRank(broom.rank);
  pageText.Set(page);
  for (auto& icon : slotIcons)
    if (icon) icon->SetActive(false);
  // With no icons the clamp's upper bound would be -1, below its lower bound, which std::clamp
  // doesn't allow.
  if (slotIcons.empty()) return;
  // 5 slots give 5 - 3 = 2, the third icon; counts outside the icons take the nearest one.
  const int i = std::clamp(broom.slot - MinSlotCount, 0, static_cast<int>(slotIcons.size()) - 1);
  if (auto* icon = slotIcons[static_cast<size_t>(i)].get()) icon->SetActive(true);
}

void BroomNameView::Fields(engine::Archive& ar) {
  broomNameText.Fields(ar, "broomNameText");
  pageText.Fields(ar, "pageText");
  ar("rankView", rankView);
  ar("slotIcons", slotIcons);
  ar("skillIconBGs", skillIconBGs);
}

ENGINE_REGISTER_COMPONENT(BroomNameView)
