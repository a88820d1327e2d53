/*
 * Turns a text script into timed input events and feeds them to the simulated runtime. Parse
 * splits each line into words, ParseLine checks them and appends events, and a sort then orders
 * the whole by time. Play copies the events into a Playback, and the feeder it gives to VRRuntime
 * walks that list forward, passing due events to Apply. Parsing helpers report bad input by
 * throwing ParseError, which Parse turns into a message with source and line. Current marks the
 * active playback; Stop and the end of the list clear it together with the feeder.
 */
#include "engine/vr/InputTimeline.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/Files.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr double kDefaultTapSeconds = 0.1;
// `type`: one character every so often, each held for a tap.
constexpr double kTypeStepSeconds = 0.2;
// Events this close to the current time count as due (frame times are not exact in binary).
constexpr double kTimeSlack = 1e-9;

// Not derived from std::exception, so a handler for that type does not catch it; Parse catches it
// by its own type.
struct ParseError {
  std::string message;
};

// Splits a line at blanks and drops everything from '#' on, even inside a word: "F5#x" gives "F5".
// A blank or comment-only line gives no words, which Parse takes as nothing to do. The '\r' counts
// as a blank so that files with CRLF line ends read the same.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  for (char c : line) {
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      if (!current.empty()) out.push_back(std::move(current)), current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

// Text for the terminal: every byte that is not printable ASCII as \xNN.
std::string Printable(std::string_view text) {
  std::string out;
  for (char ch : text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and index
    // kHex out of range.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(ch);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// A word as an error message quotes it: at most a short excerpt, and every byte that is not
// printable ASCII as \xNN, so that a broken file puts no control bytes on the terminal.
std::string Quote(std::string_view word) {
  constexpr std::size_t kMax = 24;
  std::string out = "'";
  for (std::size_t i = 0; i < word.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // The backslash and the quote are escaped as well, so that the excerpt cannot seem to end
    // early or imitate an escape: a single quote comes out as \x27.
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
      out.push_back(static_cast<char>(c));
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  // The limit counts bytes of the input, not of the output: a 30-byte word shows its first 24 and
  // then the dots, and 24 escaped bytes take 96 characters.
  if (word.size() > kMax) out += "...";
  return out + "'";
}

// A plain decimal number ("12", "-0.5", "1e-3") that fits a float. A value too small for a
// float reads as 0; one too large is refused rather than read as infinity.
double Number(const std::string& word, const char* what) {
  bool digit = false;
  // strtod alone would also take "inf", "nan" and hexadecimal such as "0x10"; this filter lets
  // through only the characters of a plain decimal. A word such as "e" or "-" passes it and is
  // caught by the digit flag below.
  for (char c : word) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
      throw ParseError{std::string(what) + " is not a number: " + Quote(word)};
  }
  const char* begin = word.c_str();
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(begin, &end);
  // The end pointer must reach the terminator, which refuses words that are only partly a number,
  // such as "1.5.2" or "1e".
  if (!digit || end == begin || *end != '\0' || std::isnan(v))
    throw ParseError{std::string(what) + " is not a number: " + Quote(word)};
  // Must come before the ERANGE test: an overflow sets ERANGE too but returns a huge value that is
  // refused here, so only underflow is left for the next line. "1e39" is refused, while "1e-50"
  // becomes 0.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    throw ParseError{std::string(what) + " is too large: " + Quote(word)};
  if (errno == ERANGE || std::fabs(v) < std::numeric_limits<float>::denorm_min()) v = 0.0 * v;  // keeps the sign of -0
  return v;
}

VRHand Hand(const std::string& word) {
  if (word == "right") return VRHand::Right;
  if (word == "left") return VRHand::Left;
  throw ParseError{"unknown hand " + Quote(word) + " (right or left)"};
}

// Used in both directions, by Control when parsing and by ControlName when writing. A button
// without an entry is written as "?", which Control refuses, so a new button needs a row here for
// ToText to stay readable by Parse.
const std::pair<const char*, VRButton> kControls[] = {
      {"trigger", VRButton::IndexTrigger},  {"grip", VRButton::HandTrigger},
      {"one", VRButton::One},               {"two", VRButton::Two},
      {"stickclick", VRButton::ThumbstickClick}, {"thumbnear", VRButton::ThumbNear},
      {"stickup", VRButton::ThumbstickUp},  {"stickdown", VRButton::ThumbstickDown},
      {"stickleft", VRButton::ThumbstickLeft}, {"stickright", VRButton::ThumbstickRight},
      {"menu", VRButton::Menu},
};

const char* ControlName(VRButton button) {
  for (const auto& [name, b] : kControls)
    if (b == button) return name;
  return "?";
}

VRButton Control(const std::string& word) {
  for (const auto& [name, button] : kControls)
    if (word == name) return button;
  throw ParseError{"unknown control " + Quote(word)};
}

bool OnOff(const std::string& word) {
  if (word == "on") return true;
  if (word == "off") return false;
  throw ParseError{"expected on or off, found " + Quote(word)};
}

void Expect(const std::vector<std::string>& w, size_t count, const char* usage) {
  // The count includes the time and the command word: "1.0 press right trigger" has 4 words.
  // Callers index the words without further checks, so this has to run first.
  if (w.size() != count) throw ParseError{std::string("expected \"") + usage + "\""};
}

KeyCode Key(const std::string& word) {
  if (auto key = Keyboard::KeyFromName(word)) return *key;
  throw ParseError{"unknown key " + Quote(word)};
}

const std::pair<const char*, MouseButton> kMouseButtons[] = {
    {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};

const char* MouseButtonName(MouseButton button) {
  for (const auto& [name, b] : kMouseButtons)
    if (b == button) return name;
  return "?";
}

MouseButton MouseButtonNamed(const std::string& word) {
  for (const auto& [name, b] : kMouseButtons)
    if (word == name) return b;
  throw ParseError{"unknown mouse button " + Quote(word) + " (left, right or middle)"};
}

double HoldTime(const std::vector<std::string>& w, size_t at) {
  // The index names the place of the optional last word; when the line ends before it, the default
  // of 0.1 s applies.
  double hold = w.size() > at ? Number(w[at], "the hold time") : kDefaultTapSeconds;
  // With a hold of 0 or less the release would not come after its press. "1e-50" is refused as
  // well, since Number reads it as 0.
  if (hold <= 0) throw ParseError{"the hold time must be above 0"};
  return hold;
}

// A press at `e.time` and its release `hold` seconds later.
void PushTap(InputTimeline::Event e, InputTimeline::Kind release, double hold,
             std::vector<InputTimeline::Event>& out) {
  out.push_back(e);
  // The event is a by-value copy, so the release keeps the press's hand, control, key and line
  // number, and the caller's event stays unchanged.
  e.kind = release;
  e.time += hold;
  // Number accepts times up to the float maximum, so a later release could not be read back from
  // ToText.
  if (e.time > std::numeric_limits<float>::max()) throw ParseError{"the release comes too late"};
  out.push_back(e);
}

Vector3 Vec3(const std::vector<std::string>& w, size_t at, const char* what) {
  // Reads three words from the given index without a bounds check; the caller has already verified
  // the word count.
  return Vector3(static_cast<float>(Number(w[at], what)), static_cast<float>(Number(w[at + 1], what)),
                 static_cast<float>(Number(w[at + 2], what)));
}

// Parses one non-empty line into one or two events.
void ParseLine(const std::vector<std::string>& w, int line, std::vector<InputTimeline::Event>& out) {
  using Kind = InputTimeline::Kind;
  InputTimeline::Event e;
  e.line = line;
  // The first word exists because Parse skips lines without words; the second is checked before
  // the command is read.
  e.time = Number(w[0], "the time");
  if (e.time < 0) throw ParseError{"the time must not be negative"};
  if (w.size() < 2) throw ParseError{"a time needs a command after it"};
  const std::string& cmd = w[1];
  if (cmd == "head") {
    Expect(w, 8, "<time> head x y z rx ry rz");
    e.kind = Kind::Head;
    e.position = Vec3(w, 2, "a position");
    e.euler = Vec3(w, 5, "a rotation");
  } else if (cmd == "pose") {
    Expect(w, 9, "<time> pose right|left x y z rx ry rz");
    e.kind = Kind::Pose;
    e.hand = Hand(w[2]);
    e.position = Vec3(w, 3, "a position");
    e.euler = Vec3(w, 6, "a rotation");
  } else if (cmd == "press" || cmd == "release") {
    Expect(w, 4, "<time> press|release right|left <control>");
    e.kind = cmd == "press" ? Kind::Press : Kind::Release;
    e.hand = Hand(w[2]);
    e.button = Control(w[3]);
  } else if (cmd == "tap" && w.size() >= 3 && w[2] == "key") {
    // The key form is tested before the general tap, which would otherwise take "key" for a hand
    // and refuse it.
    if (w.size() != 4 && w.size() != 5) throw ParseError{"expected \"<time> tap key <key> [seconds]\""};
    e.kind = Kind::KeyDown;
    e.key = Key(w[3]);
    PushTap(e, Kind::KeyUp, HoldTime(w, 4), out);
    // PushTap has already added both events; falling through to the end would add the press a
    // second time.
    return;
  } else if (cmd == "tap") {
    if (w.size() != 4 && w.size() != 5) throw ParseError{"expected \"<time> tap right|left <control> [seconds]\""};
    e.kind = Kind::Press;
    e.hand = Hand(w[2]);
    e.button = Control(w[3]);
    PushTap(e, Kind::Release, HoldTime(w, 4), out);
    return;
  } else if (cmd == "key") {
    Expect(w, 4, "<time> key down|up <key>");
    if (w[2] == "down") e.kind = Kind::KeyDown;
    else if (w[2] == "up") e.kind = Kind::KeyUp;
    else throw ParseError{"expected down or up, found " + Quote(w[2])};
    e.key = Key(w[3]);
  } else if (cmd == "type") {
    Expect(w, 3, "<time> type <characters>");
    const double start = e.time;
    // Runs one step past the last character, and that extra step keeps the preset Return key. "7.0
    // type 500" presses at 7.0, 7.2, 7.4 and, for Return, 7.6, each released 0.1 s later.
    for (size_t i = 0; i <= w[2].size(); ++i) {
      std::optional<KeyCode> key = KeyCode::Return;
      if (i < w[2].size()) key = Keyboard::KeyForCharacter(w[2][i]);
      if (!key) throw ParseError{"cannot type " + Quote(w[2].substr(i, 1))};
      e.kind = Kind::KeyDown;
      e.key = *key;
      // Worked out from the start time on each pass, so rounding errors do not add up over a long
      // word.
      e.time = start + static_cast<double>(i) * kTypeStepSeconds;
      PushTap(e, Kind::KeyUp, kDefaultTapSeconds, out);
    }
    return;
  } else if (cmd == "mouse" && w.size() >= 3 && w[2] == "axis") {
    Expect(w, 5, "<time> mouse axis x y");
    e.kind = Kind::MouseAxis;
    // The motion shares the stick field but, unlike a stick's deflection, is not limited to -1..1.
    e.stick = Vector2(static_cast<float>(Number(w[3], "the mouse x")), static_cast<float>(Number(w[4], "the mouse y")));
  } else if (cmd == "mouse") {
    Expect(w, 4, "<time> mouse left|right|middle press|release");
    e.mouse = MouseButtonNamed(w[2]);
    if (w[3] == "press") e.kind = Kind::MouseDown;
    else if (w[3] == "release") e.kind = Kind::MouseUp;
    else throw ParseError{"expected press or release, found " + Quote(w[3])};
  } else if (cmd == "axis") {
    Expect(w, 5, "<time> axis right|left trigger|grip <0..1>");
    e.kind = Kind::Axis;
    e.hand = Hand(w[2]);
    if (w[3] == "trigger") e.axis = VRAxis1D::IndexTrigger;
    else if (w[3] == "grip") e.axis = VRAxis1D::HandTrigger;
    else throw ParseError{"unknown axis " + Quote(w[3]) + " (trigger or grip)"};
    e.value = static_cast<float>(Number(w[4], "the axis value"));
    // Checked after the conversion to float, so the value tested is the one that is stored and
    // later applied.
    if (e.value < 0 || e.value > 1) throw ParseError{"the axis value must lie in 0..1"};
  } else if (cmd == "stick") {
    Expect(w, 5, "<time> stick right|left x y");
    e.kind = Kind::Stick;
    e.hand = Hand(w[2]);
    e.stick = Vector2(static_cast<float>(Number(w[3], "the stick x")), static_cast<float>(Number(w[4], "the stick y")));
    if (std::fabs(e.stick.x) > 1 || std::fabs(e.stick.y) > 1) throw ParseError{"the stick values must lie in -1..1"};
  } else if (cmd == "focus" || cmd == "mount") {
    Expect(w, 3, "<time> focus|mount on|off");
    e.kind = cmd == "focus" ? Kind::Focus : Kind::Mount;
    e.flag = OnOff(w[2]);
  } else if (cmd == "headset") {
    Expect(w, 3, "<time> headset acquired|lost|vr-focus-acquired|vr-focus-lost|audio-output-changed|audio-input-changed|tracking-acquired|tracking-lost");
    e.kind = Kind::Headset;
    auto event = HeadsetEvents::FromName(w[2]);
    if (!event) throw ParseError{"unknown headset event " + Quote(w[2])};
    e.headset = *event;
  } else if (cmd == "recenter") {
    Expect(w, 2, "<time> recenter");
    e.kind = Kind::Recenter;
  } else {
    throw ParseError{"unknown command " + Quote(cmd)};
  }
  // Reached by the commands that make a single event; tap and type have added theirs and returned.
  out.push_back(e);
}

// Hands one event to the runtime, the keyboard or the headset events. The switch has a case for
// each Kind and no default, so a new Kind needs one here and in ToText.
void Apply(const InputTimeline::Event& e) {
  using Kind = InputTimeline::Kind;
  switch (e.kind) {
    case Kind::Head: VRRuntime::SetHeadPose(e.position, Quaternion::Euler(e.euler)); break;
    case Kind::Pose: VRRuntime::SetControllerPose(e.hand, e.position, Quaternion::Euler(e.euler)); break;
    case Kind::Press: VRRuntime::SetButton(e.button, e.hand, true); break;
    case Kind::Release: VRRuntime::SetButton(e.button, e.hand, false); break;
    case Kind::Axis: VRRuntime::SetAxis1D(e.axis, e.hand, e.value); break;
    case Kind::Stick: VRRuntime::SetThumbstick(e.hand, e.stick); break;
    case Kind::Focus: VRRuntime::SetInputFocus(e.flag); break;
    case Kind::Mount: VRRuntime::SetHMDMounted(e.flag); break;
    case Kind::Recenter: VRRuntime::RaiseRecenteredPose(); break;
    // Uses Raise rather than the Set functions, so a script that repeats "headset lost" tells the
    // listeners each time.
    case Kind::Headset: HeadsetEvents::Raise(e.headset); break;
    case Kind::KeyDown: Keyboard::Press(e.key); break;
    case Kind::KeyUp: Keyboard::Release(e.key); break;
    case Kind::MouseDown: Keyboard::PressMouseButton(e.mouse); break;
    case Kind::MouseUp: Keyboard::ReleaseMouseButton(e.mouse); break;
    case Kind::MouseAxis: Keyboard::SetMouseMotion(e.stick.x, e.stick.y); break;
  }
}

// State of one run: the events in time order, the unscaled time at which Play was called, and the
// index of the first event not yet applied. The index only grows, which is why the events must be
// sorted.
struct Playback {
  std::vector<InputTimeline::Event> events;
  double start = 0;
  size_t next = 0;
};
// Shared by all timelines, so at most one playback is the current one; null means none.
std::shared_ptr<Playback>& Current() {
  static std::shared_ptr<Playback> p;
  return p;
}

}  // namespace

std::optional<InputTimeline> InputTimeline::Parse(std::string_view text, const std::string& sourceName,
                                                  std::string* error) {
  InputTimeline timeline;
  int lineNumber = 0;
  size_t pos = 0;
  // A byte-order mark, as some editors write one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  // The position may equal the size, for empty text or after a final newline. That pass sees an
  // empty line and ends at the break below.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a newline is still parsed.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    ++lineNumber;
    auto words = Words(line);
    if (!words.empty()) {
      try {
        ParseLine(words, lineNumber, timeline.events_);
      } catch (const ParseError& e) {
        if (error) *error = Printable(sourceName) + ":" + std::to_string(lineNumber) + ": " + e.message;
        // One bad line discards the whole timeline, including events from earlier lines and any
        // that this line had already added.
        return std::nullopt;
      }
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  // Needed even for a file written in order, because a tap adds its release at once: a tap at 2.0
  // held for 0.5 followed by a press at 2.2 gives 2.0, 2.5, 2.2. Stability keeps equal times in
  // file order, so a release and a press at the same moment are not swapped.
  std::stable_sort(timeline.events_.begin(), timeline.events_.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });
  return timeline;
}

std::optional<InputTimeline> InputTimeline::ReadFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  auto text = Files::ReadAll(file, &why, kMaxFileBytes);
  if (!text) {
    // A read failure names the full path, while a parse error from the call below names only the
    // file name and line.
    if (error) *error = Printable(file.string()) + ": cannot read the input timeline (" + Printable(why) + ")";
    return std::nullopt;
  }
  return Parse(*text, file.filename().string(), error);
}

bool InputTimeline::PlayFile(const std::filesystem::path& file, std::string* error) {
  auto timeline = ReadFile(file, error);
  // Returns before Play, so a timeline that was already running goes on undisturbed after a
  // failure.
  if (!timeline) return false;
  timeline->Play();
  return true;
}

std::string InputTimeline::ToText() const {
  std::string out;
  // The longest numeric command, a pose for the right hand, needs at most 106 characters: 11 for
  // the words, six numbers of up to 15, and 5 spaces between them.
  char buf[160];
  auto hand = [](VRHand h) { return h == VRHand::Left ? "left" : "right"; };
  for (const Event& e : events_) {
    // 17 significant digits bring back the same double, and the 9 used for the other numbers bring
    // back the same float, so parsing the text loses nothing to rounding.
    std::snprintf(buf, sizeof buf, "%.17g ", e.time);
    out += buf;
    switch (e.kind) {
      case Kind::Head:
        std::snprintf(buf, sizeof buf, "head %.9g %.9g %.9g %.9g %.9g %.9g", e.position.x, e.position.y, e.position.z,
                      e.euler.x, e.euler.y, e.euler.z);
        break;
      case Kind::Pose:
        std::snprintf(buf, sizeof buf, "pose %s %.9g %.9g %.9g %.9g %.9g %.9g", hand(e.hand), e.position.x, e.position.y,
                      e.position.z, e.euler.x, e.euler.y, e.euler.z);
        break;
      case Kind::Press:
      case Kind::Release:
        std::snprintf(buf, sizeof buf, "%s %s %s", e.kind == Kind::Press ? "press" : "release", hand(e.hand),
                      ControlName(e.button));
        break;
      case Kind::Axis:
        std::snprintf(buf, sizeof buf, "axis %s %s %.9g", hand(e.hand),
                      e.axis == VRAxis1D::HandTrigger ? "grip" : "trigger", e.value);
        break;
      case Kind::Stick: std::snprintf(buf, sizeof buf, "stick %s %.9g %.9g", hand(e.hand), e.stick.x, e.stick.y); break;
      case Kind::Focus: std::snprintf(buf, sizeof buf, "focus %s", e.flag ? "on" : "off"); break;
      case Kind::Mount: std::snprintf(buf, sizeof buf, "mount %s", e.flag ? "on" : "off"); break;
      case Kind::Recenter: std::snprintf(buf, sizeof buf, "recenter"); break;
      case Kind::Headset: std::snprintf(buf, sizeof buf, "headset %s", HeadsetEvents::Name(e.headset)); break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        std::snprintf(buf, sizeof buf, "key %s %s", e.kind == Kind::KeyDown ? "down" : "up", Keyboard::KeyName(e.key));
        break;
      case Kind::MouseDown:
      case Kind::MouseUp:
        std::snprintf(buf, sizeof buf, "mouse %s %s", MouseButtonName(e.mouse),
                      e.kind == Kind::MouseDown ? "press" : "release");
        break;
      case Kind::MouseAxis: std::snprintf(buf, sizeof buf, "mouse axis %.9g %.9g", e.stick.x, e.stick.y); break;
    }
    // The buffer now holds the command; the time it held before the switch was already appended.
    out += buf;
    out += '\n';
  }
  return out;
}

void InputTimeline::Play() const {
  // The run gets its own copy of the events and the feeder shares ownership of it, so this
  // timeline may be destroyed while it plays.
  auto playback = std::make_shared<Playback>();
  playback->events = events_;
  playback->start = Time::unscaledTimeAsDouble();
  Current() = playback;
  VRRuntime::SetFeeder([playback](double now) {
    const double elapsed = now - playback->start;
    // Applies everything that has come due since the last call, in order: after a long frame with
    // elapsed time 1.6, events at 1.0 and 1.5 both go out now. The slack makes an event at 1.0 due
    // when elapsed is 0.9999999999. The index moves on before Apply runs, so an event is not
    // applied twice.
    while (playback->next < playback->events.size() &&
           playback->events[playback->next].time <= elapsed + kTimeSlack)
      Apply(playback->events[playback->next++]);
    // Applying an event may lead to a call of Play or Stop. Current then no longer points here,
    // and this run must not remove a feeder that belongs to its successor. An empty timeline ends
    // here on its first call.
    if (playback->next >= playback->events.size() && Current() == playback) {
      Current().reset();
      VRRuntime::SetFeeder(nullptr);
    }
  });
}

void InputTimeline::Stop() {
  // Events not yet applied are dropped, including releases, so a control pressed by the script
  // stays down.
  Current().reset();
  VRRuntime::SetFeeder(nullptr);
}

// Both parts are needed: a feeder may be installed without a timeline, and a playback whose feeder
// was removed elsewhere no longer advances.
bool InputTimeline::IsPlaying() { return Current() && VRRuntime::HasFeeder(); }

}  // namespace engine
