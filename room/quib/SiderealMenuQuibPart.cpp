/*
 * Ties the two texts to focus, after the base part's own handling, and folds or unfolds the part
 * by tweening its scale.
 */
#include "room/quib/SiderealMenuQuibPart.h"

#include "engine/Registry.h"
#include "room/myroom/RoomTweens.h"

void SiderealMenuQuibPart::ShowTexts(bool show) {
  if (auto* r = textTitleRenderer.get()) r->SetEnabled(show);
  if (auto* r = textBodyRenderer.get()) r->SetEnabled(show);
}

void SiderealMenuQuibPart::OnFocused() {
  BaseQuibPart::OnFocused();
  ShowTexts(true);
}

void SiderealMenuQuibPart::OnUnFocused() {
  BaseQuibPart::OnUnFocused();
  ShowTexts(false);
}

// Only the scale changes, so the texts keep their own enabled setting through a fold.
void SiderealMenuQuibPart::ChangeModeOn() { roomtweens::LocalScale(transform(), {1, 1, 1}, FocusSeconds); }
void SiderealMenuQuibPart::ChangeModeOff() { roomtweens::LocalScale(transform(), {0, 0, 0}, FocusSeconds); }

ENGINE_REGISTER_COMPONENT(SiderealMenuQuibPart)
