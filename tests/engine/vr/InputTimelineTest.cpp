/*
 * Checks that a text script of timed input becomes real input at the right moment. Parse turns the
 * text into a list of events or fails with a message, Play starts the list, and the frames run by
 * the fixture then feed each due event to VRRuntime or Keyboard. The tests read those two through
 * their usual getters, so edges such as GetDown must be read in the frame where they appear,
 * before another frame runs. PlayFile joins reading, parsing and playing in one call, and ToText
 * turns events back into text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/vr/InputTimeline.h"
#include "engine/vr/VRRuntime.h"
#include "support/EngineFixture.h"

using engine::InputTimeline;
using engine::VRButton;
using engine::VRHand;
using engine::VRRuntime;

namespace {

class InputTimelineTest : public testing_support::EngineFixture {};

// The left pose is due at 0.25 but stands after the press at 0.5. Finding it applied when the
// press arrives shows that events play by time, not by their place in the text.
TEST_F(InputTimelineTest, PlaysPressesAndPosesAtTheirTimes) {
  std::string error;
  auto timeline = InputTimeline::Parse(
      "# a short session\n"
      "0.0  head 0 1.6 0  0 0 0\n"
      "0.5  press right trigger\n"
      "\n"
      "0.25 pose left 0.1 1.0 0.2  0 90 0   # out of order is fine\n"
      "1.0  release right trigger\n"
      "1.0  tap left menu\n"
      "1.0  stick right 0.6 -0.6\n"
      "1.0  axis left grip 0.75\n",
      "session.txt", &error);
  ASSERT_TRUE(timeline) << error;
  timeline->Play();

  // One frame applies the events due at time 0, so the head has moved while the press at 0.5 is
  // still to come.
  RunFrames(1);
  EXPECT_EQ(VRRuntime::GetHeadPosition(), engine::Vector3(0, 1.6f, 0));
  EXPECT_FALSE(VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right));

  EXPECT_TRUE(RunUntil([] { return VRRuntime::GetDown(VRButton::IndexTrigger, VRHand::Right); }));
  // Events are applied only when a frame runs, so the press may show up to one frame late: 1/72 s
  // is about 0.014 s. The extra 1e-6 absorbs rounding in the summed frame times.
  EXPECT_NEAR(engine::Time::unscaledTime(), 0.5, 1.0 / 72 + 1e-6);
  EXPECT_EQ(VRRuntime::GetLocalControllerPosition(VRHand::Left), engine::Vector3(0.1f, 1.0f, 0.2f));

  // All the events at 1.0 must land in this one frame, so the next four checks run no frame in
  // between. The stick at (0.6, -0.6) counts as right and down together, and the grip at 0.75
  // counts as a pressed button.
  EXPECT_TRUE(RunUntil([] { return VRRuntime::GetUp(VRButton::IndexTrigger, VRHand::Right); }));
  EXPECT_TRUE(VRRuntime::GetDown(VRButton::Menu, VRHand::Left));
  EXPECT_TRUE(VRRuntime::Get(VRButton::ThumbstickRight, VRHand::Right));
  EXPECT_TRUE(VRRuntime::Get(VRButton::ThumbstickDown, VRHand::Right));
  EXPECT_TRUE(VRRuntime::Get(VRButton::HandTrigger, VRHand::Left));
  // The tap line gives no hold time, yet its release still has to follow by itself.
  EXPECT_TRUE(RunUntil([] { return VRRuntime::GetUp(VRButton::Menu, VRHand::Left); }, 10));
  // The tap's release is the last event, and playback must have ended by the frame after it.
  RunFrames(1);
  EXPECT_FALSE(InputTimeline::IsPlaying());
}

// Both events at 0 must take effect in the first frame. The loss counter stands at 1, so taking
// the headset off does not count as a second loss of focus.
TEST_F(InputTimelineTest, HeadsetEventsAndRecentring) {
  int recentred = 0, lost = 0;
  VRRuntime::SetRecenteredPoseHandler([&] { ++recentred; });
  VRRuntime::OnInputFocusLost([&] { ++lost; });
  // The error argument may be left out when the caller does not need the message.
  auto timeline = InputTimeline::Parse("0 focus off\n0 mount off\n0.1 focus on\n0.1 recenter\n", "t");
  ASSERT_TRUE(timeline);
  timeline->Play();
  RunFrames(1);
  EXPECT_FALSE(VRRuntime::HasInputFocus());
  EXPECT_FALSE(VRRuntime::IsHMDMounted());
  EXPECT_EQ(lost, 1);
  RunSeconds(0.2);
  EXPECT_TRUE(VRRuntime::HasInputFocus());
  EXPECT_EQ(recentred, 1);
}

TEST_F(InputTimelineTest, MalformedLinesAreNamedByNumber) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Numbers fail in two ways. Words such as nan, inf and 0x10 are not accepted as numbers at all,
  // while 1e999 and 1e39 are numbers but too large, a float ending near 3.4e38. In the case with
  // 3e38 twice, the time and the hold each pass alone, but the release would fall at 6e38 and is
  // refused.
  const Case cases[] = {
      {"0 press right trigge\n", "t.txt:1: unknown control 'trigge'"},
      {"0 head 0 1 0 0 0 0\n\nx press right trigger\n", "t.txt:3: the time is not a number: 'x'"},
      {"0 press middle trigger\n", "t.txt:1: unknown hand 'middle' (right or left)"},
      {"-1 recenter\n", "t.txt:1: the time must not be negative"},
      {"1.5\n", "t.txt:1: a time needs a command after it"},
      {"0 jump\n", "t.txt:1: unknown command 'jump'"},
      {"0 pose right 1 2\n", "t.txt:1: expected \"<time> pose right|left x y z rx ry rz\""},
      {"0 axis left grip 1.5\n", "t.txt:1: the axis value must lie in 0..1"},
      {"0 stick left 0 nan\n", "t.txt:1: the stick y is not a number: 'nan'"},
      {"0 focus maybe\n", "t.txt:1: expected on or off, found 'maybe'"},
      {"0 tap left one 0\n", "t.txt:1: the hold time must be above 0"},
      {"1e999 recenter\n", "t.txt:1: the time is too large: '1e999'"},
      {"0 head 0 1e39 0 0 0 0\n", "t.txt:1: a position is too large: '1e39'"},
      {"0 stick left inf 0\n", "t.txt:1: the stick x is not a number: 'inf'"},
      {"0x10 recenter\n", "t.txt:1: the time is not a number: '0x10'"},
      {"3e38 tap left one 3e38\n", "t.txt:1: the release comes too late"},
      // Unprintable bytes are escaped and long words cut short.
      {"0 jump\x1b[2J\n", "t.txt:1: unknown command 'jump\\x1b[2J'"},
      {"0 press right \x07\x7f'\\\n", "t.txt:1: unknown control '\\x07\\x7f\\x27\\x5c'"},
      {"0 key down F13\n", "t.txt:1: unknown key 'F13'"},
      {"0 key press F5\n", "t.txt:1: expected down or up, found 'press'"},
      {"0 tap key D 0\n", "t.txt:1: the hold time must be above 0"},
      {"0 tap key\n", "t.txt:1: expected \"<time> tap key <key> [seconds]\""},
      {"0 type 5!0\n", "t.txt:1: cannot type '!'"},
      {"0 type\n", "t.txt:1: expected \"<time> type <characters>\""},
      {"0 mouse back press\n", "t.txt:1: unknown mouse button 'back' (left, right or middle)"},
      {"0 mouse right click\n", "t.txt:1: expected press or release, found 'click'"},
      {"0 mouse axis 1\n", "t.txt:1: expected \"<time> mouse axis x y\""},
      {"0 focus abcdefghijklmnopqrstuvwxyz0123456789\n",
       "t.txt:1: expected on or off, found 'abcdefghijklmnopqrstuvwx...'"},
  };
  for (const Case& c : cases) {
    // A new string for each case keeps a message left by the previous case from satisfying the
    // comparison.
    std::string error;
    EXPECT_FALSE(InputTimeline::Parse(c.text, "t.txt", &error)) << c.text;
    // The quote and the backslash inside a quoted word are escaped as well as control bytes, as
    // \x27 and \x5c. The long word of 36 characters is cut to its first 24 and three dots.
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST_F(InputTimelineTest, NumbersTooSmallForAFloatReadAsZeroAndAByteOrderMarkIsSkipped) {
  std::string error;
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows: joined up, \xBF would swallow the 1e of the time. 1e-50, 1e-60 and 1e-300 all lie
  // below the smallest float, about 1.4e-45.
  auto timeline = InputTimeline::Parse("\xEF\xBB\xBF" "1e-50 axis right grip 1e-60\n0.5 stick left -1e-300 0\n", "t.txt", &error);
  ASSERT_TRUE(timeline) << error;
  ASSERT_EQ(timeline->events().size(), 2u);
  EXPECT_EQ(timeline->events()[0].time, 0.0);
  EXPECT_EQ(timeline->events()[0].value, 0.0f);
  EXPECT_EQ(timeline->events()[1].stick.x, 0.0f);
  // Negative zero compares equal to zero, so the check above cannot see the sign and signbit has
  // to.
  EXPECT_TRUE(std::signbit(timeline->events()[1].stick.x)) << "the sign of an underflow stays";

  // Only the full three-byte mark is skipped. Two of its bytes stay in the text, become the first
  // word and are therefore read as the time.
  EXPECT_FALSE(InputTimeline::Parse("\xEF\xBB 0 recenter\n", "t.txt", &error)) << "half a mark is no mark";
  EXPECT_EQ(error, "t.txt:1: the time is not a number: '\\xef\\xbb'");
  // The file name is escaped in the message in the same way as a quoted word.
  EXPECT_FALSE(InputTimeline::Parse("0 jump\n", "bad\x1b[0m.txt", &error));
  EXPECT_EQ(error, "bad\\x1b[0m.txt:1: unknown command 'jump'");
}

// Takes text to events, back to text with ToText, and to events again. The comparisons are exact,
// so a digit lost in writing values such as 0.3333333333333333 or 0.123456789 fails the test.
TEST_F(InputTimelineTest, WrittenOutATimelineParsesBackToTheSameEvents) {
  // Key names are read without regard to case here: f5 releases what F5 pressed.
  const char* text =
      "0.0  head 0.1 1.6 -0.25  10 20.5 -30\n"
      "0.3333333333333333 pose left 0.1 1.0 0.2  0 90 0\n"
      "1e-3 tap right one 0.123456789\n"
      "2 press left stickclick\n2 release left stickclick\n"
      "3 axis right trigger 0.7\n3 axis left grip 1\n3 stick right -1 0.3\n"
      "4 focus off\n4 focus on\n4 mount off\n4 mount on\n5 recenter\n"
      "6 tap left menu\n6 press right thumbnear\n6 press right stickup\n"
      "7 key down F5\n7.5 key up f5\n7.5 tap key D 0.25\n8 type 4.5-\n"
      "9 mouse right press\n9 mouse axis 1.25 -0.5\n9.5 mouse middle release\n";
  std::string error;
  auto first = InputTimeline::Parse(text, "t.txt", &error);
  ASSERT_TRUE(first) << error;
  const std::string written = first->ToText();
  auto again = InputTimeline::Parse(written, "again.txt", &error);
  ASSERT_TRUE(again) << error << "\n" << written;
  // The loop indexes both lists by the length of the first, so a difference in length must stop
  // the test here.
  ASSERT_EQ(again->events().size(), first->events().size());
  for (size_t i = 0; i < first->events().size(); ++i) {
    const auto& a = first->events()[i];
    const auto& b = again->events()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.hand, b.hand);
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.axis, b.axis);
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.stick, b.stick);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.euler, b.euler);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.mouse, b.mouse);
  }
  // Writing the second list must give the same text again, so repeated saving and loading does not
  // drift.
  EXPECT_EQ(again->ToText(), written);
}

TEST_F(InputTimelineTest, KeyAndMouseCommandsFeedTheKeyboardInTheFrameTheyAreDue) {
  using engine::KeyCode;
  using engine::Keyboard;
  std::string error;
  auto timeline = InputTimeline::Parse(
      "0 key down F5\n0.5 key up F5\n0.5 tap key D\n1 mouse right press\n1 mouse axis 2 -1\n"
      "1.5 mouse right release\n1.5 mouse axis 0 0\n",
      "t.txt", &error);
  ASSERT_TRUE(timeline) << error;
  timeline->Play();
  RunFrames(1);
  EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::F5)) << "polled after the timeline fed it";
  // F5 goes up and D goes down at 0.5, so both edges must be visible in this same frame.
  EXPECT_TRUE(RunUntil([] { return Keyboard::GetKeyUp(KeyCode::F5); }));
  EXPECT_TRUE(Keyboard::GetKeyDown(KeyCode::D));
  EXPECT_TRUE(RunUntil([] { return Keyboard::GetKeyUp(KeyCode::D); }, 10));
  EXPECT_TRUE(RunUntil([] { return Keyboard::GetMouseButtonDown(engine::MouseButton::Right); }));
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), 2.0f);
  // No mouse line falls due in these three frames, so the value read afterwards is the one set at
  // 1.0.
  RunFrames(3);
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse Y"), -1.0f) << "the motion lasts until it is set again";
  EXPECT_TRUE(RunUntil([] { return Keyboard::GetMouseButtonUp(engine::MouseButton::Right); }));
  EXPECT_EQ(Keyboard::GetAxisRaw("Mouse X"), 0.0f);
}

// One type line becomes a press and release for each character, 0.2 s apart, with Return added at
// the end. Typing 500 from 1.0 therefore presses at 1.0, 1.2, 1.4 and 1.6.
TEST_F(InputTimelineTest, TypingTapsEachCharacterInTurnThenReturn) {
  using engine::KeyCode;
  using engine::Keyboard;
  auto timeline = InputTimeline::Parse("1 type 500\n", "t.txt");
  ASSERT_TRUE(timeline);
  std::string typed;
  // Only the presses are listed. The time is cut to three characters, so 1.200000 becomes 1.2.
  for (const auto& e : timeline->events())
    if (e.kind == InputTimeline::Kind::KeyDown) typed += std::string(Keyboard::KeyName(e.key)) + "@" + std::to_string(e.time).substr(0, 3) + " ";
  EXPECT_EQ(typed, "Alpha5@1.0 Alpha0@1.2 Alpha0@1.4 Return@1.6 ");

  // Played, every character goes down in a frame of its own, even the same one twice.
  timeline->Play();
  std::string seen;
  // Three seconds at 72 frames each cover the last press at 1.6. The second zero can only be seen
  // if the key was released between the two presses.
  for (int frame = 0; frame < 3 * 72; ++frame) {
    RunFrames(1);
    for (KeyCode k : {KeyCode::Alpha5, KeyCode::Alpha0, KeyCode::Return})
      if (Keyboard::GetKeyDown(k)) seen += Keyboard::KeyName(k), seen += ' ';
  }
  EXPECT_EQ(seen, "Alpha5 Alpha0 Alpha0 Return ");
}

TEST_F(InputTimelineTest, PlayFileReportsUnreadableAndMalformedFiles) {
  const std::filesystem::path dir = dataDir;
  std::string error;
  EXPECT_FALSE(InputTimeline::PlayFile(dir / "missing.txt", &error));
  EXPECT_NE(error.find("missing.txt: cannot read the input timeline"), std::string::npos) << error;
  // A folder, or a link to an endless device, is refused at once.
  EXPECT_FALSE(InputTimeline::PlayFile(dir, &error));
  EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
  // Reading this link would never reach an end, so the kind of file has to be checked before its
  // content is read.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
  EXPECT_FALSE(InputTimeline::PlayFile(dir / "zero.txt", &error));
  EXPECT_NE(error.find("is a device, not a file"), std::string::npos) << error;

  ASSERT_TRUE(engine::Files::WriteAll(dir / "bad.txt", "0 press right trigger\r\n0 press right wand\r\n"));
  EXPECT_FALSE(InputTimeline::PlayFile(dir / "bad.txt", &error));
  EXPECT_EQ(error, "bad.txt:2: unknown control 'wand'");
  // The first line was valid, yet a file with one bad line starts nothing at all.
  EXPECT_FALSE(InputTimeline::IsPlaying());

  ASSERT_TRUE(engine::Files::WriteAll(dir / "good.txt", "0 press right one\r\n"));
  EXPECT_TRUE(InputTimeline::PlayFile(dir / "good.txt", &error));
  // PlayFile has already started the timeline, so a single frame is enough to see the press.
  RunFrames(1);
  EXPECT_TRUE(VRRuntime::GetDown(VRButton::One, VRHand::Right));
}

// Parses the example from the assets folder, so a change to the commands that breaks it fails here
// with the line named. Its events are counted, not checked one by one.
TEST_F(InputTimelineTest, TheShippedExampleSessionReads) {
  auto text = engine::Files::ReadAll(engine::Application::AssetsPath() / "input" / "ExampleSession.txt");
  ASSERT_TRUE(text);
  std::string error;
  auto timeline = InputTimeline::Parse(*text, "ExampleSession.txt", &error);
  ASSERT_TRUE(timeline) << error;
  EXPECT_GT(timeline->events().size(), 10u);
}

}  // namespace
