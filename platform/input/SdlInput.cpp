/*
 * Translates SDL events into calls on the engine's static Keyboard, which holds the input state;
 * nothing is stored here. FeedInputEvent picks the kind of event, looks its key or button up in
 * the engine's terms and passes on the press, release or motion. A key or button without an engine
 * counterpart is dropped but still counts as handled.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

namespace platform {

using engine::KeyCode;

// Ranges are mapped by offset, which needs both enumerations to run in the same order: SDLK_c is
// two past SDLK_a, so it becomes KeyCode::A + 2.
std::optional<KeyCode> KeyFromSdl(int key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
  switch (key) {
    // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_RETURN: return KeyCode::Return;
    // Both enter keys arrive as the same engine key, as do both period keys below.
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_KP_PERIOD: return KeyCode::Period;
    case SDLK_MINUS: return KeyCode::Minus;
    default: return std::nullopt;
  }
}

namespace {
std::optional<engine::MouseButton> ButtonFromSdl(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return engine::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return engine::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return engine::MouseButton::Middle;
    default: return std::nullopt;
  }
}
// Pixels of motion to the engine's mouse axes, as a desktop engine scales them.
constexpr float kMouseAxisPerPixel = 0.1f;
}  // namespace

bool FeedInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system's key repeat is not a new press.
      if (e.key.repeat) return true;
      if (auto key = KeyFromSdl(e.key.keysym.sym)) {
        if (e.type == SDL_KEYDOWN) engine::Keyboard::Press(*key);
        else engine::Keyboard::Release(*key);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (auto b = ButtonFromSdl(e.button.button)) {
        if (e.type == SDL_MOUSEBUTTONDOWN) engine::Keyboard::PressMouseButton(*b);
        else engine::Keyboard::ReleaseMouseButton(*b);
      }
      return true;
    // Motion is relative to the previous event: 10 pixels upwards arrive as yrel -10 and are fed
    // as about +1.0.
    case SDL_MOUSEMOTION:
      // Screen y grows downwards; the engine's "Mouse Y" grows upwards.
      engine::Keyboard::MoveMouse(static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel,
                                  -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel);
      return true;
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has the focus never arrive here, so everything
      // held is let go now.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::Keyboard::ReleaseAll();
      return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    default:
      return false;
  }
}

}  // namespace platform
