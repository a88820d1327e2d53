#pragma once
// The hover pulse: while someone calls ChangeScale each frame the object swings between 100 %
// and 120 % of its default scale with a period of 2π / speed seconds (scaled time).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

class ScaleChanger : public engine::Component {
 public:
  float speed = 4.0f;
  engine::Vector3 defaultScale{1, 1, 1};
  float elapsedTime = 0;

  void Awake() override;
  // One frame of the pulse.
  void ChangeScale();
  void ResetScale();
  void Fields(engine::Archive& ar) override { ar("speed", speed); }
};
