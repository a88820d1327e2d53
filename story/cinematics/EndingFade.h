#pragma once
// The logo's and the photo's fades: alpha tweened to a value, applied to the sprite on every
// step, linked to the fading component.
#include <functional>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace Ending {

inline engine::TweenPtr FadeAlpha(engine::Component* owner, float& alpha, float to, float seconds,
                                  std::function<void()> apply, std::function<void()> done) {
  engine::TweenPtr t = engine::Tweens::To([&alpha] { return alpha; }, [&alpha](float v) { alpha = v; }, to, seconds);
  t->OnUpdate(apply).OnComplete([apply, done] {
     apply();
     if (done) done();
   }).SetLink(owner);
  return t;
}

}  // namespace Ending
