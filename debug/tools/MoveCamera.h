#pragma once
// A camera rig that flies along the headset's view: the left controller's index trigger
// forward at 30, its grip back at 30, the right controller's trigger and grip 10 more each.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class MoveCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> eyeAnchor;

  void Update() override;
  void Fields(engine::Archive& ar) override;
  // This frame's speed from the controls held.
  static float Speed();
};
