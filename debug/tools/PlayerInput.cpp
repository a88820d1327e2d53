/*
 * Maps keys to a computer racer's actions, with each read going through Talk::KeyInput, so
 * whatever rules that class applies to key reading hold here too.
 */
#include "debug/tools/PlayerInput.h"

#include "engine/input/Keyboard.h"

namespace SingleRaceCPUKeys {

using engine::KeyCode;

namespace {
bool Held(KeyCode key) { return Talk::KeyInput::Held(key); }
}  // namespace

PlayerInput::ArrowKeyInput PlayerInput::arrowKeyInput() { return Talk::KeyInput::arrowKeyInput(); }

bool PlayerInput::attackKeyInput() { return Held(KeyCode::X); }
bool PlayerInput::jumpKeyInput() { return Held(KeyCode::Z); }

// Reports one direction at a time, and the order of the checks decides: Q before A, then up, down,
// right and left. Up and left held together give FRONT.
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
