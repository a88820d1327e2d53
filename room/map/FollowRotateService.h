#pragma once
// Turns its object under the thumb stick while the map is grabbed: a small turn about the
// world's vertical axis each frame the stick is held right or left (right wins).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

class SelectMapSceneManager;
class InputManager;

class FollowRotateService : public engine::Component {
 public:
  float ROTATION_MULTIPLIER = 1.0f;
  engine::Quaternion currentRot = engine::Quaternion::identity();

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override { ar("ROTATION_MULTIPLIER", ROTATION_MULTIPLIER); }

 private:
  void Turn(float towardsX);
  engine::Ref<SelectMapSceneManager> map_;
};
