// Window events reach the engine's keyboard and mouse as a person at the machine gives them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Keyboard.h"
#include "platform/input/SdlInput.h"
#include "support/EngineFixture.h"

namespace {

using engine::Keyboard;
using engine::KeyCode;

// Events are built by hand, passed to platform::FeedInputEvent, and read back through
// engine::Keyboard. Key state is checked after RunFrames(1), so each group of events is fed first
// and then given a frame in which to show. The order matters within a test, since a key pressed in
// one step is still held in the next until a release or a loss of focus is fed.
class SdlInputTest : public testing_support::EngineFixture {
 protected:
  // The event starts zeroed and only the keycode is set, so the scancode stays unknown and a key
  // can be recognised here by its sym alone.
  static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
};

TEST_F(SdlInputTest, KeysMapToTheEnginesKeysAndOthersAreLeftOut) {
  // The keypad's Enter and period share the main keys' codes, while its digits keep codes of their
  // own. A key without an engine counterpart gives nullopt.
  const std::pair<SDL_Keycode, std::optional<KeyCode>> cases[] = {
      {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},      {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
      {SDLK_KP_0, KeyCode::Keypad0},  {SDLK_KP_9, KeyCode::Keypad9},  {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_UP, KeyCode::UpArrow},    {SDLK_MINUS, KeyCode::Minus},   {SDLK_KP_PERIOD, KeyCode::Period},
      {SDLK_ESCAPE, std::nullopt},    {SDLK_F13, std::nullopt},       {SDLK_TAB, std::nullopt},
  };
  for (const auto& [sym, key] : cases) EXPECT_EQ(platform::KeyFromSdl(sym), key) << SDL_GetKeyName(sym);
}

TEST_F(SdlInputTest, APressAndReleaseAreOneTapAndTheSystemsRepeatIsNotAnotherPress) {
  platform::FeedInputEvent(Key(SDL_KEYDOWN, SDLK_d));
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::D));
  // No release comes in between, so only the repeat flag sets this event apart from a fresh press.
  // The key must stay held without counting as pressed again.
  platform::FeedInputEvent(Key(SDL_KEYDOWN, SDLK_d, true));
  RunFrames(1);
  EXPECT_FALSE(Keyboard::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(Keyboard::GetKey(KeyCode::D));
  platform::FeedInputEvent(Key(SDL_KEYUP, SDLK_d));
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetKeyUp(KeyCode::D));
}

TEST_F(SdlInputTest, LosingTheWindowsFocusLetsGoOfHeldKeysAndTheMouseMovesItsAxes) {
  platform::FeedInputEvent(Key(SDL_KEYDOWN, SDLK_w));
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_RIGHT;
  platform::FeedInputEvent(button);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 20;
  // SDL counts yrel as positive toward the bottom of the window, so this 10 must come out as a
  // negative Mouse Y.
  motion.motion.yrel = 10;
  platform::FeedInputEvent(motion);
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetKey(KeyCode::W));
  EXPECT_TRUE(Keyboard::GetMouseButton(engine::MouseButton::Right));
  EXPECT_GT(Keyboard::GetAxisRaw("Mouse X"), 0.0f);
  EXPECT_LT(Keyboard::GetAxisRaw("Mouse Y"), 0.0f) << "down the screen is down";

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key or button release is fed, so the two releases checked below can only come from this
  // event.
  EXPECT_TRUE(platform::FeedInputEvent(focus));
  RunFrames(1);
  EXPECT_FALSE(Keyboard::GetKey(KeyCode::W));
  EXPECT_FALSE(Keyboard::GetMouseButton(engine::MouseButton::Right));
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), 0.0f);
}

}  // namespace
