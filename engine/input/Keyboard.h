#pragma once
// The keyboard and mouse of a development machine, per world like the VR runtime. Debug keys
// of every subsystem read them; nothing on the path of normal play does.
//
// Fed state (Press, Release, mouse buttons and motion) becomes this frame's state when the
// engine polls it in the platform-input phase, right after the VR runtime (so an input
// timeline's key commands count in the frame they are due). Edges are computed against the
// previous frame; a key pressed and released between two polls still counts as down and held
// for one frame and goes up in the next, so a quick tap is never lost.
//
// Tests and the input timeline (engine/vr/InputTimeline.h: `key down F5`, `tap key D`,
// `type 500`, `mouse right press`, `mouse axis X Y`) feed it; a window backend feeds real keys
// through the same Press and Release.
//
// A component that gives a key a meaning of its own claims it while it lives (Claim); code
// whose use of the key must give way checks IsClaimed.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  // The main row's digits.
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPlus, KeypadMinus,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, LeftShift, RightShift, Return, Backspace,
  // A decimal point and a sign for typed numbers.
  Period, Minus,
  Count,
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2, Count };

class Keyboard;

// A key given a meaning by its holder; the claim ends when this goes (move-only).
class KeyClaim {
 public:
  KeyClaim() = default;
  ~KeyClaim();
  KeyClaim(KeyClaim&& other) noexcept;
  KeyClaim& operator=(KeyClaim&& other) noexcept;
  KeyClaim(const KeyClaim&) = delete;
  KeyClaim& operator=(const KeyClaim&) = delete;

  KeyCode key() const { return key_; }
  void Release();

  struct Book;  // the keyboard's claim counts (internal)

 private:
  friend class Keyboard;
  KeyClaim(std::shared_ptr<Book> book, KeyCode key) : book_(std::move(book)), key_(key) {}
  std::shared_ptr<Book> book_;
  KeyCode key_ = KeyCode::None;
};

class Keyboard {
 public:
  // ---- As the game reads them (this frame's polled state) --------------------------------
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKey(KeyCode key);      // held this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButton(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);
  // "Mouse X" and "Mouse Y": this frame's mouse motion. "Horizontal" and "Vertical": -1, 0
  // or 1 from the arrows or A/D and S/W (both ways held: 0). Any other name reads 0.
  static float GetAxisRaw(std::string_view name);

  // ---- Claims --------------------------------------------------------------------------
  static KeyClaim Claim(KeyCode key);
  static bool IsClaimed(KeyCode key);

  // ---- Feeding (tests, the input timeline, a window backend) -----------------------------
  // Takes effect at the next poll. Pressing a held key again (key repeat) changes nothing.
  static void Press(KeyCode key);
  static void Release(KeyCode key);
  static void PressMouseButton(MouseButton button);
  static void ReleaseMouseButton(MouseButton button);
  // Motion added to the next poll's "Mouse X" and "Mouse Y" (a backend's relative motion).
  static void MoveMouse(float x, float y);
  // A steady motion added at every poll until it is set again (0 0 stops it), for scripts.
  static void SetMouseMotion(float x, float y);
  // Lets go of every key and button and stops the mouse (claims stay).
  static void ReleaseAll();

  // The fed state becomes this frame's (the engine calls it in the platform-input phase;
  // tests that run no engine frames may call it directly).
  static void Poll();
  // Back to a fresh keyboard in the current world: nothing held, no claims.
  static void Reset();

  // ---- Names, as input timelines and logs write them ------------------------------------
  // The KeyCode member name ("F5", "Alpha1", "KeypadPlus"); "None" for None and Count.
  static const char* KeyName(KeyCode key);
  // Member names, ignoring case; a single digit names the main-row digit. nullopt otherwise.
  static std::optional<KeyCode> KeyFromName(std::string_view name);
  // The key that types a character: digits (main row), letters (either case), ' ', '.', '-',
  // '+' (keypad plus); nullopt otherwise.
  static std::optional<KeyCode> KeyForCharacter(char c);
  // The character a key types into a number field: digits of both rows, '.', '-' (main row
  // or keypad); 0 otherwise.
  static char NumberCharacter(KeyCode key);
};

}  // namespace engine
