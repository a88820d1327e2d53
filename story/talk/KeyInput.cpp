/*
 * Turns held keys into the answers talk scenes test for. The readers keep no state and all go
 * through Held, so that one check decides whether the keyboard counts.
 */
#include "story/talk/KeyInput.h"

#include "engine/Application.h"

namespace Talk {

using engine::KeyCode;

// The build is tested first, so a release build never reads the keyboard.
bool KeyInput::Held(KeyCode key) { return engine::Application::IsDebugBuild() && engine::Keyboard::GetKey(key); }

KeyInput::ArrowKeyInput KeyInput::arrowKeyInput() {
  const bool up = Held(KeyCode::UpArrow), down = Held(KeyCode::DownArrow);
  const bool right = Held(KeyCode::RightArrow), left = Held(KeyCode::LeftArrow);
  // The first match in this order wins.
  if (up && right) return ArrowKeyInput::UP_RIGHT;
  if (up && left) return ArrowKeyInput::UP_LEFT;
  if (down && right) return ArrowKeyInput::DOWN_RIGHT;
  if (down && left) return ArrowKeyInput::DOWN_LEFT;
  // Single keys come after the pairs, or up with right would end as UP. Opposite keys fall to the
  // first test: up with down gives UP, right with left gives RIGHT.
  if (up) return ArrowKeyInput::UP;
  if (down) return ArrowKeyInput::DOWN;
  if (right) return ArrowKeyInput::RIGHT;
  if (left) return ArrowKeyInput::LEFT;
  return ArrowKeyInput::NONE;
}

bool KeyInput::triggerKeyInput() { return Held(KeyCode::X); }
bool KeyInput::shakeCaneKeyInput() { return Held(KeyCode::Z); }
bool KeyInput::lookAtTheTargetInput() { return Held(KeyCode::C); }

KeyInput::CameraKeyInput KeyInput::cameraKeyInput() {
  if (Held(KeyCode::Q)) return CameraKeyInput::UP;
  if (Held(KeyCode::A)) return CameraKeyInput::DOWN;
  return CameraKeyInput::NONE;
}

}  // namespace Talk
