#pragma once
// Opens and closes a warp gate's effect through its animator.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"

class WarpEffectController : public engine::Component {
 public:
  engine::Ref<engine::Animator> warpEffectAnimator;

  void ShowEffect();
  void HideEffect();

  void Fields(engine::Archive& ar) override { ar("warpEffectAnimator", warpEffectAnimator); }
};
