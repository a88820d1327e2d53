#pragma once
// The life sub-steps that normal and rare ghosts share: growing in after a pop, fading out
// at the end of life and counting the life down. Each returns true when the ghost's state
// should change (the caller picks the next state).
#include <algorithm>

#include "engine/jobs/TransformAccess.h"

struct GhostLifeSteps {
  static constexpr float kShrinkPerSecond = 5.0f;
  static constexpr float kLifetime = 10.0f;

  // Grows by one unit of scale per second; true once full size is reached.
  static bool Appear(engine::TransformAccess& t, float dt) {
    const float s = t.localScale().x + dt;
    const float c = std::min(s, 1.0f);
    t.SetLocalScale({c, c, c});
    return s >= 1.0f;
  }
  // Shrinks five units of scale per second; true once it has vanished.
  static bool EndOfLife(engine::TransformAccess& t, float dt) {
    const float s = t.localScale().x - kShrinkPerSecond * dt;
    const float c = std::max(s, 0.0f);
    t.SetLocalScale({c, c, c});
    return s <= 0.0f;
  }
  // True once the lifetime has run out.
  template <class R>
  static bool LifetimeManage(R& r, float dt) {
    r.lifetime -= dt;
    return r.lifetime <= 0.0f;
  }
};
