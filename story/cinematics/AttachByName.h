#pragma once
// Attaches an object to a named part (`objName`) of a conversation character: the first
// source of its parent constraint, and of its scale constraint when it has one, become that
// part. Called by a timeline signal or an animation event.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/animation/Constraints.h"

class AttachByName : public engine::Component {
 public:
  engine::Ref<engine::ParentConstraint> pConst;
  engine::Ref<engine::ScaleConstraint> sConst;
  int charaID = 0;
  std::string objName;

  void Attach(int charaId);

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
