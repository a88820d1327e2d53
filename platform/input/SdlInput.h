#pragma once
// The window's keyboard and mouse events fed into the engine's keyboard, as a person at the
// development machine presses them: keys the engine knows, the three mouse buttons and the
// mouse's motion. Held keys are let go when the window loses focus, so none sticks.
#include <optional>

#include "engine/input/Keyboard.h"

union SDL_Event;

namespace platform {

// The engine's key for an SDL key symbol (nullopt for one the engine has no key for).
std::optional<engine::KeyCode> KeyFromSdl(int sdlKeycode);
// Feeds one event; false for an event that is not keyboard, mouse or focus.
bool FeedInputEvent(const SDL_Event& event);

}  // namespace platform
