#pragma once
// A simple stand-alone broom mover: while movable, the non-dominant grip pushes it along the
// dummy broom's pointing (sideways and up only) up to a top speed, and it slows by itself.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

class TutorialMagicBroomMove : public engine::Component {
 public:
  bool isInit = false;
  bool isMovable = false;
  engine::Ref<engine::Transform> broomTransform;
  engine::Vector3 moveVector{};
  float speed = 0.0f;
  float moveSpeedMax = 10.0f;
  float moveSpeedAcceleration = 10.0f;
  float moveSpeedDeceleration = 1.0f;

  void Init();
  void ToMovable() { isMovable = true; }
  void ToImmovable() { isMovable = false; }

  void Update() override;
  void Fields(engine::Archive& ar) override;
};
