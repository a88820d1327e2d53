/*
 * Fills the broom panel from master data. SetParam shows the name, the broom's default figures and
 * as many icons as it has slots, while SetModSkillIcons sets what those icons show without
 * changing which are visible. Views that are not assigned are skipped, so a panel may leave some
 * out.
 */
#include "room/broomview/BroomInfoView.h"

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Registry.h"

void BroomInfoView::Init() {
  for (auto& f : modSkillIcons)
    if (f) f->Init();
}

void BroomInfoView::SetParam(const BroomStatus& broom, const std::string& page) {
  if (auto* v = broomNameView.get()) v->SetParam(broom, page);
  if (auto* v = statusViewSpeed.get()) v->SetBroomSpeed(broom.defaultSpeed);
  if (auto* v = statusViewAcceleration.get()) v->SetBroomAcceleration(broom.defaultAcceleration);
  if (auto* v = statusViewHandling.get()) v->SetBroomHandling(broom.defaultControll);
  // With 3 slots, icons 0 to 2 are switched on and the rest off. Setting both states lets one
  // panel go from broom to broom.
  for (size_t i = 0; i < modSkillIcons.size(); ++i)
    if (auto* f = modSkillIcons[i].get()) f->gameObject()->SetActive(static_cast<int>(i) < broom.slot);
}

void BroomInfoView::SetModSkillIcons(const std::vector<const AccessoryStatus*>& slots) {
  for (size_t i = 0; i < modSkillIcons.size(); ++i) {
    auto* f = modSkillIcons[i].get();
    if (!f) continue;
    // A list shorter than the icons counts as empty slots at its end, and rows beyond the last
    // icon are ignored.
    const AccessoryStatus* row = i < slots.size() ? slots[i] : nullptr;
    // The ID is text; atoi turns text that does not start with a number into 0, the id an empty
    // slot also gets.
    if (row) f->SetId(std::atoi(row->ID.c_str()), row->skillId);
    else f->SetId(0, 0);
  }
}

void BroomInfoView::SetNameText(const std::string& text) {
  if (auto* v = broomNameView.get()) v->SetNameText(text);
}

void BroomInfoView::Fields(engine::Archive& ar) {
  ar("broomNameView", broomNameView);
  ar("statusViewSpeed", statusViewSpeed);
  ar("statusViewAcceleration", statusViewAcceleration);
  ar("statusViewHandling", statusViewHandling);
  ar("modSkillIcons", modSkillIcons);
}

ENGINE_REGISTER_COMPONENT(BroomInfoView)
