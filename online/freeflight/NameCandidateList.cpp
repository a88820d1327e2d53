/*
 * Shows a value by switching on one object per list and switching off the rest. A name uses two
 * lists, and its first word also decides where the second word's group sits; a number is split
 * into digits, one per column. The ones and hundreds columns are cloned once from a template, and
 * both Diactive and PlayerNumActive see to that before they touch the lists, so either may run
 * before Awake.
 */
#include "online/freeflight/NameCandidateList.h"

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

ENGINE_REGISTER_COMPONENT(NameCandidateList)

namespace {
// An index that matches no entry hides the whole list, which is how HideAll uses -1. Empty
// references are skipped.
void Show(std::vector<engine::Ref<engine::GameObject>>& list, int index) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]) list[i]->SetActive(static_cast<int>(i) == index);
}
void HideAll(std::vector<engine::Ref<engine::GameObject>>& list) { Show(list, -1); }
}  // namespace

void NameCandidateList::Fields(engine::Archive& ar) {
  ar("listType", listType);
  ar("canditateList0", canditateList0);
  ar("canditateList1", canditateList1);
  ar("canditateList2", canditateList2);
  ar("offsetPosition_List1", offsetPosition_List1);
  ar("zeroToTen", zeroToTen);
}

void NameCandidateList::Awake() {
  if (listType == LIST_TYPE::NUMBER) BuildColumns();
  Diactive();
}

void NameCandidateList::BuildColumns() {
  // The flag is set only when a template exists, so a call without one can be repeated later;
  // after that it prevents a second set of clones.
  if (built_ || !zeroToTen) return;
  built_ = true;
  // The columns stand beside the tens: their parent is that of the tens column.
  engine::Transform* parent = transform();
  // Goes up two levels from the first tens digit, or one if there is no second; without a usable
  // tens digit the clones hang on this object.
  if (!canditateList1.empty() && canditateList1[0] && canditateList1[0]->transform()->parent())
    parent = canditateList1[0]->transform()->parent()->parent() ? canditateList1[0]->transform()->parent()->parent()
                                                                 : canditateList1[0]->transform()->parent();
  auto column = [&](float x, std::vector<engine::Ref<engine::GameObject>>& into) -> engine::GameObject* {
    engine::GameObject* copy = engine::Instantiate(zeroToTen.get(), parent);
    copy->SetActive(true);  // the template column itself stays hidden
    copy->transform()->SetLocalPosition({x, 0, 0});
    // A preset list keeps its length and an empty one gets ten slots. Slots beyond the clone's
    // children stay empty, and Show passes over them.
    size_t n = into.empty() ? 10 : into.size();
    into.assign(n, {});
    for (size_t i = 0; i < n && static_cast<int>(i) < copy->transform()->childCount(); ++i)
      into[i] = copy->transform()->GetChild(static_cast<int>(i))->gameObject();
    return copy;
  };
  playerNum_One = column(kDigitColumnSpacing, canditateList0);
  playerNum_Hundred = column(-kDigitColumnSpacing, canditateList2);
}

void NameCandidateList::Diactive() {
  // A plate that starts hidden (the hand menu's own) wakes only when shown, but is filled
  // before that: the columns are made on first use too.
  if (listType == LIST_TYPE::NUMBER) BuildColumns();
  HideAll(canditateList0);
  HideAll(canditateList1);
  if (listType == LIST_TYPE::NUMBER) HideAll(canditateList2);
}

// For num1 2 and num2 8, first word 2 and second word 8 - 6 = 2 are shown. A num2 below 6 gives a
// negative index and hides every second word.
void NameCandidateList::PlayerNameActive(int num1, int num2) {
  for (size_t i = 0; i < canditateList0.size(); ++i) {
    if (!canditateList0[i]) continue;
    const bool shown = static_cast<int>(i) == num1;
    canditateList0[i]->SetActive(shown);
    if (shown && i < canditateList1.size() && canditateList1[i] && i < offsetPosition_List1.size()) {
      // The first word's index is used on the second list only to reach the parent group; which
      // second word shows is decided afterwards.
      if (engine::Transform* group = canditateList1[i]->transform()->parent()) group->SetLocalPosition(offsetPosition_List1[i]);
    }
  }
  // "Name2" is a slot of the picker's joint list: 6 to 11 are second words 0 to 5.
  Show(canditateList1, num2 - kFirstWords);
}

// Keeps the last three digits: 1234 gives hundreds 2, tens 3, ones 4. Small numbers get leading
// zeros, so 47 gives 0, 4, 7. For -1 all three are 0, as the divisions truncate towards zero.
NameCandidateList::Digits NameCandidateList::DigitsOf(int num) {
  Digits d;
  d.ones = num >= 10 ? num % 10 : (num < 0 ? 0 : num);
  d.tens = num < 100 ? num / 10 : (num / 10) % 10;
  d.hundreds = num >= 1000 ? (num / 100) % 10 : num / 100;
  return d;
}

void NameCandidateList::PlayerNumActive(int num) {
  if (listType != LIST_TYPE::NUMBER) {
    engine::Debug::LogError("Miss List Type. This type shued be `NUMBER`.");
    return;
  }
  // Needed before Show, because a plate filled before it wakes has no ones or hundreds column yet.
  BuildColumns();
  Digits d = DigitsOf(num);
  playerNum_Ones = d.ones;
  playerNum_Tens = d.tens;
  playerNum_Hunderds = d.hundreds;
  Show(canditateList0, d.ones);
  Show(canditateList1, d.tens);
  Show(canditateList2, d.hundreds);
}
