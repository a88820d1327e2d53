#pragma once
// One status gauge of a broom: up to six lit segments from a row value.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "room/broomview/TextPair.h"

class BroomStatusView : public engine::Component {
 public:
  static constexpr int MaxSegments = 6;
  TextPair statusName;  // not written
  std::vector<engine::Ref<engine::SpriteRenderer>> gaugeSprites;

  // n segments light (n clamped to 0 .. 6).
  void SetParam(int n);
  void SetBroomSpeed(float value);         // (value - 20) / 10
  void SetBroomAcceleration(float value);  // the value itself
  void SetBroomHandling(float value);      // value x 10
  // Lit segments (tests and the driver read the gauge).
  int LitSegments() const;

  void Fields(engine::Archive& ar) override;
};
