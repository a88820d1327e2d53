/*
 * Rescales the map in Update by fixed steps of the scale captured in Awake, and puts that scale
 * back whenever the object is enabled again.
 */
#include "room/map/MapScaleChangeService.h"

#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

void MapScaleChangeService::Awake() {
  defaultScale = transform()->localScale();
  awake_ = true;
}

void MapScaleChangeService::OnEnable() {
  // Before Awake, defaultScale still holds its initial {1, 1, 1} and would overwrite the authored
  // scale.
  if (awake_) transform()->SetLocalScale(defaultScale);
}

void MapScaleChangeService::Update() {
  InputManager* input = GameInstance::InputManager();
  if (!input) return;
  engine::Transform* t = transform();
  // Only x is tested against the limits: with a default of 2, steps are 0.02, between 1 and 3.
  const float x = t->localScale().x;
  // The limit is tested before each step, so the last step may pass it by under 1%.
  if (input->dominantThumbPadFlickUp && x < MaxFactor * defaultScale.x)
    t->SetLocalScale(t->localScale() + defaultScale * StepFactor);
  else if (input->dominantThumbPadFlickDown && x > MinFactor * defaultScale.x)
    t->SetLocalScale(t->localScale() - defaultScale * StepFactor);
}

ENGINE_REGISTER_COMPONENT(MapScaleChangeService)
