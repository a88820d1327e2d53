#pragma once
// A warp trial on "Player"'s rigid body: half a second after the scene starts the body is held
// still; at 2 s it comes out at "WarpExit", moving along the exit's forward direction at the
// speed it had when the warp began and facing that way.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

class TestRigidbodyManager : public engine::Component {
 public:
  static constexpr float kWarpStart = 0.5f;
  static constexpr float kWarpEnd = 2.0f;

  engine::Ref<engine::Rigidbody> player;
  engine::Ref<engine::Transform> warpExit;
  float time = 0.0f;
  bool isWarping = false;
  bool isWarped = false;
  float speed = 0.0f;
  engine::Vector3 exitDirection{};

  void Start() override;
  void Update() override;
};
