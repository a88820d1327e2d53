#pragma once
// Attaches an object to the player's hand: the first source of its parent constraint becomes
// the object named `targetName` in the player rig. The offset under it is turned over for a
// right hand (or none saved) and left as it is for a left hand.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Constraints.h"

class AttachToHand : public engine::Component {
 public:
  std::string targetName;
  engine::Ref<engine::ParentConstraint> pConst;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> rotationOffset;

  void Attach();

  void Start() override;
  void Fields(engine::Archive& ar) override;

 private:
  void FindTarget();
};
