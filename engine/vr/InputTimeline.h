#pragma once
// A scripted session for the simulated VR runtime: hand and head poses, button presses,
// axes, stick deflections and headset events at given times, read from a text file so that
// a person can write one for the headless run.
//
// One command per line: "<seconds> <command> <arguments>". Seconds count unscaled time from
// the moment the timeline starts playing; lines may come in any order (equal times keep the
// file's order). '#' starts a comment; blank lines are skipped.
//
//   0.0  head 0 1.6 0  0 0 0            head position x y z, rotation (Euler degrees) x y z
//   0.0  pose right 0.25 1.2 0.3  0 0 0  a controller's tracking-space pose
//   1.0  press right trigger             hold a control down
//   1.5  release right trigger           let it go
//   2.0  tap left menu                   press, and release 0.1 s later
//   2.0  tap left one 0.5                press, and release after the given seconds
//   3.0  axis right grip 0.7             trigger or grip travel, 0 to 1
//   3.0  stick left 0 1                  thumbstick deflection x y, -1 to 1
//   4.0  focus off | focus on            input focus lost / acquired
//   4.0  mount off | mount on            headset taken off / put on
//   4.0  headset lost                    a headset event (engine/vr/HeadsetEvents.h names them)
//   5.0  recenter                        the recentred-pose callback
//   6.0  key down F5 | key up F5         hold a keyboard key down / let it go
//   6.0  tap key D                       press, and release 0.1 s later (seconds may follow)
//   7.0  type 500                        taps each character 0.2 s apart, then Return
//   8.0  mouse right press | release     a mouse button (left, right, middle)
//   8.0  mouse axis 1.5 -0.5             the mouse moves by x y every frame (0 0 stops it)
//
// Hands: right, left. Controls: trigger, grip, one, two, stickclick, thumbnear, stickup,
// stickdown, stickleft, stickright, menu. Keys go by their KeyCode names (engine/input/
// Keyboard.h: "A", "Alpha1" or "1", "Keypad5", "KeypadPlus", "F12", "UpArrow", "Space",
// "LeftShift", "Return"), in any case; `type` takes digits, letters, '.', '-' and '+'. Numbers are plain decimals ("1", "-0.25", "2e-3")
// within the range of a float; a value too small for one reads as 0. A byte-order mark at
// the start is skipped.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/input/Keyboard.h"
#include "engine/vr/HeadsetEvents.h"
#include "engine/vr/VRRuntime.h"

namespace engine {

class InputTimeline {
 public:
  enum class Kind { Head, Pose, Press, Release, Axis, Stick, Focus, Mount, Recenter, KeyDown, KeyUp, MouseDown, MouseUp, MouseAxis, Headset };
  struct Event {
    double time = 0;
    int line = 0;
    Kind kind = Kind::Press;
    VRHand hand = VRHand::Right;
    VRButton button = VRButton::IndexTrigger;
    VRAxis1D axis = VRAxis1D::IndexTrigger;
    float value = 0;
    bool flag = false;
    Vector2 stick;  // a stick's deflection, or the mouse's motion per frame
    KeyCode key = KeyCode::None;
    MouseButton mouse = MouseButton::Right;
    HeadsetEvent headset = HeadsetEvent::Acquired;
    Vector3 position;
    Vector3 euler;
  };

  // Largest timeline file read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  // Reads a timeline. On a malformed line: nullopt, and `error` (when given) names the
  // source and the line: "session.txt:3: unknown control 'trigge'". The offending text is
  // quoted as a short excerpt with unprintable bytes escaped.
  static std::optional<InputTimeline> Parse(std::string_view text, const std::string& sourceName,
                                            std::string* error = nullptr);
  // Reads a timeline file (a regular file of at most kMaxFileBytes) without playing it.
  static std::optional<InputTimeline> ReadFile(const std::filesystem::path& file, std::string* error = nullptr);

  // The timeline as text that parses back to the same events, one command a line in time
  // order (a tap comes out as its press and its release).
  std::string ToText() const;

  // Reads a file and starts playing it at once. False (nothing plays) with the message in
  // `error` when the file cannot be read or is malformed. The headless run calls this for
  // `--input FILE`.
  static bool PlayFile(const std::filesystem::path& file, std::string* error = nullptr);

  // Plays from the current unscaled time on, replacing any timeline that plays.
  void Play() const;
  // Stops the timeline that plays (controls stay as they are).
  static void Stop();
  static bool IsPlaying();

  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace engine
