/*
 * Turns key and mouse events, which may come at any moment, into a state that stays fixed for a
 * whole frame. Press, Release and the mouse calls only feed a Control; Poll, registered for the
 * platform input phase, moves what was fed into the values that the Get functions and GetAxisRaw
 * read. Anything fed after the poll is therefore seen in the next frame. Claims are counted apart
 * from this and do not change what GetKey returns. The rest maps keys to names and characters by
 * their place in the KeyCode enum.
 */
#include "engine/input/Keyboard.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

// The claims of one world's keyboard. Shared with the claims, so a claim that outlives a
// reset of its world touches the old book, never the new one.
struct KeyClaim::Book {
  // A count and not a flag, so a key claimed twice stays claimed until both claims are released.
  std::array<int, static_cast<size_t>(KeyCode::Count)> count{};
};

namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kButtons = static_cast<size_t>(MouseButton::Count);

// What was fed since the last poll, and what the game reads in this frame, for one control.
struct Control {
  bool held = false;      // fed: down now
  bool wentDown = false;  // fed: went down since the last poll
  bool wentUp = false;    // fed: went up since the last poll
  bool pressed = false;   // this frame
  bool down = false;
  bool up = false;

  void Feed(bool press) {
    // A repeated press of a held key makes no new edge, so key repeat does not give a second down.
    if (press == held) return;
    held = press;
    (press ? wentDown : wentUp) = true;
  }
  void Poll() {
    const bool before = pressed;
    pressed = held || wentDown;  // a tap between two polls still counts for one frame
    down = wentDown;
    // For a tap fed between two polls, the first poll gives pressed and down with no up, as the
    // key was not pressed before; the second gives up alone. A held key released and pressed again
    // between polls reads as down and up in one frame.
    up = before && (wentUp || !pressed);
    wentDown = wentUp = false;
  }
};

struct KeyboardState {
  std::array<Control, kKeys> keys{};
  std::array<Control, kButtons> buttons{};
  Vector2 motionFed;
  Vector2 steadyMotion;
  Vector2 motion;  // this frame
  // Nothing fed since the last poll, and that poll left no went-down or went-up edge: every
  // control would read as it does now, so the next poll can leave them alone.
  bool settled = false;
  std::shared_ptr<KeyClaim::Book> claims = std::make_shared<KeyClaim::Book>();
};

KeyboardState& S() { return detail::Local<KeyboardState>(); }

size_t K(KeyCode key) { return static_cast<size_t>(key); }
// Leaves out None and Count, so a key that passes can index the arrays. The lookups and feeds
// below rely on it and treat other values as never pressed.
bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
bool Valid(MouseButton b) { return b >= MouseButton::Left && b < MouseButton::Count; }
const Control* KeyControl(KeyCode key) { return Valid(key) ? &S().keys[K(key)] : nullptr; }
const Control* ButtonControl(MouseButton b) { return Valid(b) ? &S().buttons[static_cast<size_t>(b)] : nullptr; }

// Works only while the digits and the letters stand in unbroken runs in the enum: Alpha0 by 7 is
// Alpha7.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// Member names in declaration order, from A on.
constexpr const char* kNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPlus", "KeypadMinus",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "LeftShift", "RightShift", "Return", "Backspace",
    "Period", "Minus",
};
// This catches a missing or surplus name but not two swapped ones; the order has to be kept by
// hand when a key is added.
static_assert(std::size(kNames) == kKeys, "one name per key");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts are needed because tolower is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

float Direction(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
  const bool neg = Keyboard::GetKey(negA) || Keyboard::GetKey(negB);
  const bool pos = Keyboard::GetKey(posA) || Keyboard::GetKey(posB);
  // Opposite keys cancel out: left and right together give 0, left alone -1, right alone 1.
  return static_cast<float>(pos) - static_cast<float>(neg);
}

// Initialising this constant registers the poll; its value is not used, hence maybe_unused.
[[maybe_unused]] const int kRegistered = Engine::AddEngineSystem(
    EngineSystem::Keyboard, Phase::PlatformInput, "Keyboard", [] { Keyboard::Poll(); });

}  // namespace

KeyClaim::~KeyClaim() { Release(); }
// The source is left without book or key, so its destructor does not lower the count a second
// time.
KeyClaim::KeyClaim(KeyClaim&& other) noexcept : book_(std::move(other.book_)), key_(other.key_) {
  other.key_ = KeyCode::None;
}
KeyClaim& KeyClaim::operator=(KeyClaim&& other) noexcept {
  if (this != &other) {
    // The claim held so far is given back first, or its key would stay counted with no owner.
    Release();
    book_ = std::move(other.book_);
    key_ = other.key_;
    other.key_ = KeyCode::None;
  }
  return *this;
}
// May be called more than once: the first call drops the book, and later ones find nothing to
// lower.
void KeyClaim::Release() {
  if (book_ && Valid(key_) && book_->count[K(key_)] > 0) --book_->count[K(key_)];
  book_.reset();
  key_ = KeyCode::None;
}

bool Keyboard::GetKeyDown(KeyCode key) {
  const Control* c = KeyControl(key);
  return c && c->down;
}
bool Keyboard::GetKey(KeyCode key) {
  const Control* c = KeyControl(key);
  return c && c->pressed;
}
bool Keyboard::GetKeyUp(KeyCode key) {
  const Control* c = KeyControl(key);
  return c && c->up;
}
bool Keyboard::GetMouseButtonDown(MouseButton b) {
  const Control* c = ButtonControl(b);
  return c && c->down;
}
bool Keyboard::GetMouseButton(MouseButton b) {
  const Control* c = ButtonControl(b);
  return c && c->pressed;
}
bool Keyboard::GetMouseButtonUp(MouseButton b) {
  const Control* c = ButtonControl(b);
  return c && c->up;
}

float Keyboard::GetAxisRaw(std::string_view name) {
  if (name == "Mouse X") return S().motion.x;
  if (name == "Mouse Y") return S().motion.y;
  if (name == "Horizontal") return Direction(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical") return Direction(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  return 0;
}

KeyClaim Keyboard::Claim(KeyCode key) {
  // An invalid key gives an empty claim, whose release does nothing.
  if (!Valid(key)) return KeyClaim{};
  auto& book = S().claims;
  ++book->count[K(key)];
  return KeyClaim(book, key);
}
bool Keyboard::IsClaimed(KeyCode key) { return Valid(key) && S().claims->count[K(key)] > 0; }

namespace {
void Feed(Control& c, bool press) {
  c.Feed(press);
  // Without this, Poll would skip the controls and the event would go unseen.
  S().settled = false;
}
}  // namespace

void Keyboard::Press(KeyCode key) {
  if (Valid(key)) Feed(S().keys[K(key)], true);
}
void Keyboard::Release(KeyCode key) {
  if (Valid(key)) Feed(S().keys[K(key)], false);
}
void Keyboard::PressMouseButton(MouseButton b) {
  if (Valid(b)) Feed(S().buttons[static_cast<size_t>(b)], true);
}
void Keyboard::ReleaseMouseButton(MouseButton b) {
  if (Valid(b)) Feed(S().buttons[static_cast<size_t>(b)], false);
}
void Keyboard::MoveMouse(float x, float y) {
  // Adds up all moves since the last poll, while SetMouseMotion replaces its value, which then
  // counts in every frame until changed.
  S().motionFed.x += x;
  S().motionFed.y += y;
}
void Keyboard::SetMouseMotion(float x, float y) { S().steadyMotion = Vector2(x, y); }
void Keyboard::ReleaseAll() {
  auto& s = S();
  // Goes through Feed, so pressed controls still show their up edge at the next poll. The motion
  // of the current frame stays readable until then.
  for (auto& c : s.keys) c.Feed(false);
  for (auto& c : s.buttons) c.Feed(false);
  s.settled = false;
  s.motionFed = s.steadyMotion = Vector2{};
}

void Keyboard::Poll() {
  auto& s = S();
  if (!s.settled) {
    bool edges = false;
    for (auto& c : s.keys) {
      c.Poll();
      edges |= c.down || c.up;
    }
    for (auto& c : s.buttons) {
      c.Poll();
      edges |= c.down || c.up;
    }
    // After an edge one more poll is needed to clear down and up, even when nothing new is fed.
    s.settled = !edges;
  }
  // Done even when the controls are settled, since moves do not unsettle them. A steady x of 2
  // with moves of 3 and 4 gives 9 for this frame, then 2 again.
  s.motion = Vector2(s.steadyMotion.x + s.motionFed.x, s.steadyMotion.y + s.motionFed.y);
  s.motionFed = Vector2{};
}

// Held controls vanish without an up edge. The new state has a new book, so no key is claimed
// afterwards, and older claims lower counts only in the book they share.
void Keyboard::Reset() { S() = KeyboardState{}; }

const char* Keyboard::KeyName(KeyCode key) { return Valid(key) ? kNames[K(key)] : "None"; }

std::optional<KeyCode> Keyboard::KeyFromName(std::string_view name) {
  // The table knows digits as "Alpha7", so a bare "7" is handled here and means the upper row, not
  // the keypad.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Offset(KeyCode::Alpha0, name[0] - '0');
  // Starts past "None", so that name gives no key, like an unknown one.
  for (size_t i = 1; i < kKeys; ++i)
    if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
  return std::nullopt;
}

// Names the key alone, with no word of Shift: 'a' and 'A' both give A.
std::optional<KeyCode> Keyboard::KeyForCharacter(char c) {
  if (c >= '0' && c <= '9') return Offset(KeyCode::Alpha0, c - '0');
  if (c >= 'a' && c <= 'z') return Offset(KeyCode::A, c - 'a');
  if (c >= 'A' && c <= 'Z') return Offset(KeyCode::A, c - 'A');
  switch (c) {
    case ' ': return KeyCode::Space;
    case '.': return KeyCode::Period;
    case '-': return KeyCode::Minus;
    case '+': return KeyCode::KeypadPlus;
    default: return std::nullopt;
  }
}

// Both digit rows give the same characters, so Alpha5 and Keypad5 are '5'. A result of 0 means the
// key types nothing into a number; KeypadPlus is one such key.
char Keyboard::NumberCharacter(KeyCode key) {
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Alpha0)));
  if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
    return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Keypad0)));
  if (key == KeyCode::Period) return '.';
  if (key == KeyCode::Minus || key == KeyCode::KeypadMinus) return '-';
  return 0;
}

}  // namespace engine
