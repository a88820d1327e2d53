#pragma once
// The result boards' moves: the pop-in of a block, the title sliding in, the final buttons
// rising into place. Every tween is linked to the moved object.
#include <functional>
#include "engine/Tween.h"

namespace engine {
class GameObject;
}

namespace result_board {

// Activates the object, sets its scale to f x s, then 0.8 x s in 0.1 s (ease-in quartic),
// then s in 0.05 s; onComplete runs at the end (0.15 s).
void PopIn(engine::GameObject* object, float f, std::function<void()> onComplete = nullptr,
           engine::Ease secondEase = engine::Tween::kDefaultEase);
// Activates the object, shifts it by `shift` x its up vector and moves it back in 0.5 s,
// ease-out cubic.
void SlideIn(engine::GameObject* object, float shift);

}  // namespace result_board
