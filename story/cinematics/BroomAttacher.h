#pragma once
// Hangs an object (a broom) on a conversation character: the first source of its parent
// constraint becomes the character's "BroomPosition". Called by a timeline signal or an
// animation event.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/animation/Constraints.h"

class BroomAttacher : public engine::Component {
 public:
  static constexpr const char* kBroomPosition = "BroomPosition";
  engine::Ref<engine::ParentConstraint> pConst;

  void AttachBroom(int charaId);

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
