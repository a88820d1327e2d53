#pragma once
// Plain engine buttons pressed with a rig pointer: hover follows the ray, the trigger presses
// and clicks. The talk's choices, the debug console's panel and the development scenes use
// buttons that no menu owner drives, so they hang this on the dominant hand's pointer.
#include <functional>

#include "core/ui/UIRaycaster.h"
#include "engine/ui/Button.h"

namespace PointerButtons {

// Finds the button the hit object stands for, or nullptr (the hit may be nullptr).
using ButtonOf = std::function<engine::Button*(engine::GameObject*)>;

// The button on the hit object itself.
engine::Button* OnHitObject(engine::GameObject* hit);

// Adds the enter, exit and trigger handlers to the pointer; they go when the owner does or
// when the pointer's handlers are cleared at a scene change.
void Forward(UIRaycaster& pointer, ButtonOf buttonOf, const engine::Object* owner);

}  // namespace PointerButtons
