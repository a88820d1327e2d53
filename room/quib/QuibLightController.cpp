/*
 * Takes the materials from the two renderers once, in Start, and recolours them from then on;
 * switching the light on or off acts on the renderers' objects instead.
 */
#include "room/quib/QuibLightController.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

void QuibLightController::Start() {
  if (auto* r = innerLight.get()) innerLightMaterial = r->material();
  if (auto* r = outerLight.get()) outerLightMaterial = r->material();
}

void QuibLightController::SetActive(bool active) {
  if (auto* r = innerLight.get()) r->gameObject()->SetActive(active);
  if (auto* r = outerLight.get()) r->gameObject()->SetActive(active);
}

void QuibLightController::SetColors(engine::Color top, engine::Color bottom) {
  for (auto& m : {innerLightMaterial, outerLightMaterial}) {
    // A light without a renderer has no material; the other is still coloured.
    if (!m) continue;
    m->SetColor(TopColorProperty, top);
    m->SetColor(ButtomColorProperty, bottom);
  }
}

ENGINE_REGISTER_COMPONENT(QuibLightController)
