#pragma once
// The timed hunt's free broom: while movable, holding the broom hand's grip pushes its
// object along the dummy broom's direction (its x and y parts only), against a drag.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class SinglePlayHuntMagicBroomMove : public engine::Component {
 public:
  static constexpr const char* kBroomTag = "Broom/DummyBroom";

  bool isInit = false;
  bool isMovable = false;
  engine::Ref<engine::Transform> broomTransform;
  engine::Vector3 moveVector{};
  float speed = 0;
  float moveSpeedMax = 10;
  float moveSpeedAcceleration = 10;
  float moveSpeedDeceleration = 1;

  void Init();
  void ToMovable() { isMovable = true; }
  void ToImmovable() { isMovable = false; }

  void Update() override;
  void Fields(engine::Archive& ar) override;
};

// The same mover under the stage battle's name; nothing creates or finds it.
class SinglePlayBattleMagicBroomMove : public SinglePlayHuntMagicBroomMove {};
