#pragma once
// Moves its object back and forth without end: MoveRange along the local axis named by
// MoveAxis ("x", "y" or "z"), each leg taking MoveTime seconds of game time with in-out sine
// easing, starting from where the object stands.
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

class LoopMoving : public engine::Component {
 public:
  std::string MoveAxis = "y";
  float MoveTime = 1;
  float MoveRange = 1;

  // The offset along the axis after `elapsed` seconds of the loop.
  static float OffsetAt(float elapsed, float moveTime, float moveRange);

  void Start() override;
  void Update() override;
  void Fields(engine::Archive& ar) override;

 private:
  engine::Vector3 start_;
  engine::Vector3 axis_;
  float elapsed_ = 0;
  bool moving_ = false;
};
