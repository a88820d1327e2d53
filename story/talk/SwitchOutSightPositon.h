#pragma once
// The anchor of a popped-out speech window: five local positions (right, up, left, down and
// none, by InSightChecker::DIRECTION) it jumps or glides to.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace Talk {

class SwitchOutSightPositon : public engine::Component {
 public:
  static constexpr const char* kObjectName = "ToPopOut";

  std::vector<engine::Vector3> positons;
  float duration = 0.33f;

  void Start() override;
  // Jumps to entry n, stopping a glide.
  void SetPositon(int n);
  // Glides to entry n; a glide already running goes on beside it.
  void SetTweenPositon(int n);
  void Fields(engine::Archive& ar) override;

 private:
  bool Accepts(int n) const;
  engine::TweenPtr _tween;
};

}  // namespace Talk
