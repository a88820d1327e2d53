/*
 * Fills an accessory's info panel and draws the line that ties the panel to a point. SetParam
 * writes the content and SetLine places the marker and the line, and neither needs the other to
 * have run. SetLine takes the anchor's position at the time of the call, so it has to be called
 * again when the panel or the point moves.
 */
#include "room/broomview/ModInfoView.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

void ModInfoView::SetParam(const AccessoryStatus& accessory) {
  if (auto* v = modNameView.get()) v->SetParam(accessory);
  modOverview.Set(LocalisedText(accessory.descriptionShort));
}

void ModInfoView::SetLine(LineIconPosition from, engine::Vector3 endPoint) {
  const int i = static_cast<int>(from);
  // An index outside the list and an unset reference both become null, so one check covers them.
  engine::Transform* anchor =
      i >= 0 && i < static_cast<int>(lineIconPositions.size()) ? lineIconPositions[static_cast<size_t>(i)].get() : nullptr;
  if (!anchor) {
    engine::Debug::LogWarning("ModInfoView.SetLine: no anchor " + std::to_string(i));
    return;
  }
  if (auto* icon = lineIconSprite.get()) {
    icon->gameObject()->SetActive(true);
    icon->transform()->SetPosition(anchor->position());
  }
  if (auto* line = lineRenderer.get()) {
    line->gameObject()->SetActive(true);
    line->SetPositions({anchor->position(), endPoint});
  }
}

void ModInfoView::Fields(engine::Archive& ar) {
  ar("modNameView", modNameView);
  modOverview.Fields(ar, "modOverview");
  ar("statusViewSpeed", statusViewSpeed);
  ar("statusViewAcceleration", statusViewAcceleration);
  ar("statusViewHandling", statusViewHandling);
  ar("lineIconPositions", lineIconPositions);
  ar("lineIconSprite", lineIconSprite);
  ar("lineRenderer", lineRenderer);
}

ENGINE_REGISTER_COMPONENT(ModInfoView)
