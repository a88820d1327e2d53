#include "debug/tools/PlayerInput.h"

#include "engine/Application.h"
#include "engine/input/Keyboard.h"

namespace SingleRaceCPUKeys {

using engine::KeyCode;
using engine::Keyboard;

namespace {
bool Held(KeyCode key) { return engine::Application::IsDebugBuild() && Keyboard::GetKey(key); }
}  // namespace

PlayerInput::ArrowKeyInput PlayerInput::arrowKeyInput() {
  const bool up = Held(KeyCode::UpArrow), down = Held(KeyCode::DownArrow);
  const bool right = Held(KeyCode::RightArrow), left = Held(KeyCode::LeftArrow);
  // The first match in this order wins.
  if (up && right) return ArrowKeyInput::UP_RIGHT;
  if (up && left) return ArrowKeyInput::UP_LEFT;
  if (down && right) return ArrowKeyInput::DOWN_RIGHT;
  if (down && left) return ArrowKeyInput::DOWN_LEFT;
  if (up) return ArrowKeyInput::UP;
  if (down) return ArrowKeyInput::DOWN;
  if (right) return ArrowKeyInput::RIGHT;
  if (left) return ArrowKeyInput::LEFT;
  return ArrowKeyInput::NONE;
}

bool PlayerInput::attackKeyInput() { return Held(KeyCode::X); }
bool PlayerInput::jumpKeyInput() { return Held(KeyCode::Z); }

PlayerInput::CameraKeyInput PlayerInput::cameraKeyInput() {
  if (Held(KeyCode::Q)) return CameraKeyInput::UP;
  if (Held(KeyCode::A)) return CameraKeyInput::DOWN;
  if (Held(KeyCode::UpArrow)) return CameraKeyInput::FRONT;
  if (Held(KeyCode::DownArrow)) return CameraKeyInput::BACK;
  if (Held(KeyCode::RightArrow)) return CameraKeyInput::RIGHT_ROTATION;
  if (Held(KeyCode::LeftArrow)) return CameraKeyInput::LEFT_ROTATION;
  return CameraKeyInput::NONE;
}

}  // namespace SingleRaceCPUKeys
