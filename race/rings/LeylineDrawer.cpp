/*
 * Init gives the object a two-point line and a partner, and LateUpdate then moves both ends to the
 * two objects' current positions.
 */
#include "race/rings/LeylineDrawer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"

ENGINE_REGISTER_COMPONENT(LeylineDrawer)

using namespace engine;

void LeylineDrawer::Fields(Archive& ar) {
  ar("partnerLineEmitPos", partnerLineEmitPos);
  ar("myLineEmitPos", myLineEmitPos);
}

void LeylineDrawer::Init(GameObject* partner, float width, MaterialPtr material, const Gradient& colorGradient) {
  // A line renderer already on the object is reused, so a second Init restyles the line.
  LineRenderer* line = GetComponent<LineRenderer>();
  if (!line) line = gameObject()->AddComponent<LineRenderer>();
  line->startWidth = width;
  line->endWidth = width;
  line->SetSharedMaterial(std::move(material));
  line->colorGradient = colorGradient;
  line->SetPositionCount(2);
  lineRenderer = line;
  partnerObject = partner;
  isInit = true;
}

void LeylineDrawer::LateUpdate() {
  // Without a renderer or a partner the points stay as last set.
  if (!isInit || !lineRenderer || !partnerObject) return;
  lr_points[0] = transform()->position();
  lr_points[1] = partnerObject->transform()->position();
  lineRenderer->SetPositions(lr_points);
}
