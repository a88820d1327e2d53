#pragma once
// The debug camera that watches a computer-controlled racer or the ghost pacer when the race
// scene's observe mode is on: it follows its target from behind and is drawn over the main
// camera.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "race/scene/RaceObserveCamera.h"

class TrackingCamera : public engine::Component, public RaceObserveCamera {
 public:
  // Designers' setting: the camera's place in the target's local space.
  engine::Vector3 offset{0.0f, 2.0f, -6.0f};

  engine::Ref<engine::GameObject> target;

  void Init(engine::GameObject* targetObject) override;
  void LateUpdate() override;
  void Fields(engine::Archive& ar) override;
};
