/*
 * Feeds key, button and mouse events between frames and checks what the next frame reports. Input
 * calls only collect events; running a frame turns them into the down, held and up states and the
 * axis values that the getters return, so the tests feed, run a frame and then look. The keyboard
 * state belongs to the current world and is reached through static calls. Claims are separate from
 * presses: they mark a key as taken for as long as their holder lives.
 */
#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

using engine::KeyCode;
using engine::Keyboard;
using engine::MouseButton;

namespace {

class KeyboardTest : public testing_support::EngineFixture {};

// What one frame shows of a key: down this frame, held, up this frame.
std::string Edges(KeyCode key) {
  std::string s;
  s += Keyboard::GetKeyDown(key) ? 'D' : '-';
  s += Keyboard::GetKey(key) ? 'H' : '-';
  s += Keyboard::GetKeyUp(key) ? 'U' : '-';
  return s;
}

TEST_F(KeyboardTest, EdgesFollowWhatWasFedBetweenTwoFrames) {
  // Per frame, the feeds before it ("p" press, "r" release) and what the frame shows.
  struct Case {
    const char* name;
    std::vector<std::string> feeds;
    std::vector<std::string> frames;
  };
  // Down and up are remembered per frame beside the held state, so a quick tap is not lost: "pr"
  // shows as down and held, and its up comes one frame later. For "rp" on a held key both edges
  // fall in one frame and the key stays held, giving "DHU". In "prp" the key was not held when the
  // frame began, so the release in the middle shows no up.
  const Case cases[] = {
      {"press, hold, release", {"p", "", "r", ""}, {"DH-", "-H-", "--U", "---"}},
      {"a tap within one frame is held for that frame and goes up in the next", {"pr", ""}, {"DH-", "--U"}},
      {"key repeat is no new press", {"p", "p", "pp"}, {"DH-", "-H-", "-H-"}},
      {"released and pressed again within a frame", {"p", "rp", ""}, {"DH-", "DHU", "-H-"}},
      {"a release of a key never pressed", {"r", ""}, {"---", "---"}},
      {"pressed, released, pressed within a frame", {"prp", "r"}, {"DH-", "--U"}},
      {"quiet frames keep a held key held and a released one up for one frame only",
       {"p", "", "", "r", "", "", "p", ""},
       {"DH-", "-H-", "-H-", "--U", "---", "---", "DH-", "-H-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with no key held by the one before.
    Keyboard::Reset();
    for (size_t f = 0; f < c.feeds.size(); ++f) {
      // Picks one of the two static functions by letter and calls it with the key; an empty feed
      // calls nothing.
      for (char op : c.feeds[f]) (op == 'p' ? Keyboard::Press : Keyboard::Release)(KeyCode::F5);
      RunFrames(1);
      EXPECT_EQ(Edges(KeyCode::F5), c.frames[f]) << "frame " << f;
      EXPECT_EQ(Edges(KeyCode::F12), "---") << "other keys stay still";
    }
  }
}

TEST_F(KeyboardTest, MouseButtonsHaveTheSameEdges) {
  Keyboard::PressMouseButton(MouseButton::Right);
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetMouseButtonDown(MouseButton::Right));
  EXPECT_TRUE(Keyboard::GetMouseButton(MouseButton::Right));
  EXPECT_FALSE(Keyboard::GetMouseButton(MouseButton::Left));
  Keyboard::ReleaseMouseButton(MouseButton::Right);
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetMouseButtonUp(MouseButton::Right));
  EXPECT_FALSE(Keyboard::GetMouseButton(MouseButton::Right));
  // Count is the enumerator that ends the list, not a button, and asking for it gives false.
  EXPECT_FALSE(Keyboard::GetMouseButton(MouseButton::Count));
}

TEST_F(KeyboardTest, DirectionAxesComeFromArrowsOrLetters) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::RightArrow}, 1, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::W, KeyCode::D}, 1, 1},
      {{KeyCode::DownArrow}, 0, -1},
      {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},   // both ways: nothing
      {{KeyCode::UpArrow, KeyCode::W}, 0, 1},     // the same way twice: still 1
  };
  for (const Case& c : cases) {
    // Without this the keys of the previous case would still be held and add to the axes.
    Keyboard::Reset();
    for (KeyCode k : c.held) Keyboard::Press(k);
    RunFrames(1);
    std::string keys;
    // The names serve the failure messages alone.
    for (KeyCode k : c.held) keys += std::string(Keyboard::KeyName(k)) + " ";
    EXPECT_EQ(Keyboard::GetAxisRaw("Horizontal"), c.horizontal) << keys;
    EXPECT_EQ(Keyboard::GetAxisRaw("Vertical"), c.vertical) << keys;
  }
  // An axis name the keyboard does not know reads as zero.
  EXPECT_EQ(Keyboard::GetAxisRaw("Jump"), 0.0f);
}

TEST_F(KeyboardTest, MouseMotionAddsUpWithinAFrameAndASteadyMotionLasts) {
  Keyboard::MoveMouse(1, 2);
  Keyboard::MoveMouse(0.5f, -1);
  // Both moves fall in the same frame and are summed per axis: 1 + 0.5 = 1.5 and 2 - 1 = 1.
  RunFrames(1);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), 1.5f);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse Y"), 1.0f);
  RunFrames(1);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), 0.0f) << "motion is used up by its frame";

  // A steady motion is applied again in each frame, while a move counts once on top of it: -2 + 1
  // = -1 in the first frame, then -2.
  Keyboard::SetMouseMotion(-2, 3);
  Keyboard::MoveMouse(1, 0);
  RunFrames(1);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), -1.0f);
  RunFrames(2);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), -2.0f);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse Y"), 3.0f);
  // Releasing everything ends the steady motion too, not just keys and buttons.
  Keyboard::ReleaseAll();
  RunFrames(1);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse Y"), 0.0f);
}

TEST_F(KeyboardTest, EachWorldHasItsOwnKeyboard) {
  engine::World other("other");
  Keyboard::Press(KeyCode::F12);
  // Made in the fixture's world, before the other world is entered.
  auto claim = Keyboard::Claim(KeyCode::F5);
  {
    // Makes the other world current up to the closing brace, so the static keyboard calls in this
    // block act on its keyboard.
    engine::WorldScope in(other);
    Keyboard::Press(KeyCode::D);
    engine::Engine::Tick(kFrame);
    EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::D));
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::F12));
    EXPECT_FALSE(Keyboard::IsClaimed(KeyCode::F5));
  }
  // F12 was pressed before the other world's frame, yet its down edge appears only now: a frame in
  // one world does not use up the events of another.
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::F12));
  EXPECT_FALSE(Keyboard::GetKey(KeyCode::D));
  EXPECT_TRUE(Keyboard::IsClaimed(KeyCode::F5));
}

TEST_F(KeyboardTest, AClaimLastsAsLongAsItsHolder) {
  EXPECT_FALSE(Keyboard::IsClaimed(KeyCode::F5));
  auto first = Keyboard::Claim(KeyCode::F5);
  {
    // Claims on one key add up, and the key is free once the last holder has gone.
    auto second = Keyboard::Claim(KeyCode::F5);
    EXPECT_TRUE(Keyboard::IsClaimed(KeyCode::F5));
  }
  EXPECT_TRUE(Keyboard::IsClaimed(KeyCode::F5)) << "one holder left";
  EXPECT_FALSE(Keyboard::IsClaimed(KeyCode::F6));

  // The claim passes to the new object without being released in between; the old one then reports
  // None.
  engine::KeyClaim moved = std::move(first);
  EXPECT_EQ(moved.key(), KeyCode::F5);
  EXPECT_EQ(first.key(), KeyCode::None);
  first.Release();  // the moved-from claim holds nothing
  EXPECT_TRUE(Keyboard::IsClaimed(KeyCode::F5));
  moved.Release();
  EXPECT_FALSE(Keyboard::IsClaimed(KeyCode::F5));
  moved.Release();  // twice is harmless

  // A claim that outlives a reset leaves the fresh keyboard alone.
  auto stale = Keyboard::Claim(KeyCode::D);
  engine::Engine::Reset();
  // Claims the same key again before the stale claim is released. If that release simply lowered
  // the count for the key, it would take away the new claim.
  auto fresh = Keyboard::Claim(KeyCode::D);
  stale.Release();
  EXPECT_TRUE(Keyboard::IsClaimed(KeyCode::D));
}

TEST_F(KeyboardTest, KeysByNameAndByCharacter) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Names are matched without regard to case, and a bare digit is another name for the key in the
  // upper row.
  const Case named[] = {
      {"F5", KeyCode::F5},          {"f12", KeyCode::F12},       {"d", KeyCode::D},
      {"Alpha1", KeyCode::Alpha1},  {"1", KeyCode::Alpha1},      {"Keypad0", KeyCode::Keypad0},
      {"keypadplus", KeyCode::KeypadPlus}, {"Return", KeyCode::Return}, {"LeftShift", KeyCode::LeftShift},
  };
  for (const Case& c : named) {
    EXPECT_EQ(Keyboard::KeyFromName(c.name), c.key) << c.name;
    // The name returned may differ from the one looked up, as "1" and "Alpha1" share a key, so the
    // check is that it leads back to the same key.
    EXPECT_EQ(Keyboard::KeyFromName(Keyboard::KeyName(c.key)), c.key) << "a name reads back";
  }
  // None and Count are enumerators but not keys, and "10" is not cut down to "1".
  for (const char* unknown : {"", "None", "Count", "F13", "10", "Escape"})
    EXPECT_FALSE(Keyboard::KeyFromName(unknown)) << unknown;

  EXPECT_EQ(Keyboard::KeyForCharacter('5'), KeyCode::Alpha5);
  EXPECT_EQ(Keyboard::KeyForCharacter('q'), KeyCode::Q);
  EXPECT_EQ(Keyboard::KeyForCharacter('-'), KeyCode::Minus);
  EXPECT_FALSE(Keyboard::KeyForCharacter('!'));
  // Keypad and upper row give the same characters; a key without a number character gives 0.
  EXPECT_EQ(Keyboard::NumberCharacter(KeyCode::Keypad7), '7');
  EXPECT_EQ(Keyboard::NumberCharacter(KeyCode::KeypadMinus), '-');
  EXPECT_EQ(Keyboard::NumberCharacter(KeyCode::Q), 0);
  // Every key that a character types gives that character back in a number field.
  for (char c : std::string("0123456789.-")) EXPECT_EQ(Keyboard::NumberCharacter(*Keyboard::KeyForCharacter(c)), c);
}

}  // namespace
