#pragma once
// Turns its object about the vertical axis so that it faces a target (the head camera when
// none is set): boards and characters that stay upright while looking at the player.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class HorizontalLookAtConstraint : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;
};
