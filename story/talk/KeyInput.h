#pragma once
// Keyboard readers for trying talk scenes by hand in development builds; every reader answers
// NONE or false in a release build.
#include "engine/Enum.h"
#include "engine/input/Keyboard.h"

namespace Talk {

class KeyInput {
 public:
#define TALK_KEY_INPUT_ARROW_MEMBERS(X)                                                                     \
  X(NONE, 0) X(UP, 1) X(DOWN, 2) X(RIGHT, 3) X(LEFT, 4) X(UP_RIGHT, 5) X(UP_LEFT, 6) X(DOWN_RIGHT, 7) \
  X(DOWN_LEFT, 8) X(CAMERA_UP, 9) X(CAMERA_DOWN, 10)
  ENGINE_ENUM_IN_CLASS(ArrowKeyInput, int, TALK_KEY_INPUT_ARROW_MEMBERS)
#define TALK_KEY_INPUT_CAMERA_MEMBERS(X) X(NONE, 0) X(UP, 1) X(DOWN, 2)
  ENGINE_ENUM_IN_CLASS(CameraKeyInput, int, TALK_KEY_INPUT_CAMERA_MEMBERS)

  // The held arrow keys, a diagonal before a single direction (CAMERA_UP and CAMERA_DOWN are
  // never answered).
  static ArrowKeyInput arrowKeyInput();
  static bool triggerKeyInput();       // X
  static bool shakeCaneKeyInput();     // Z
  static bool lookAtTheTargetInput();  // C
  // Q up, else A down.
  static CameraKeyInput cameraKeyInput();
  // Held, and only in a development build.
  static bool Held(engine::KeyCode key);
};

}  // namespace Talk

ENGINE_ENUM_TABLE(Talk::KeyInput::ArrowKeyInput, TALK_KEY_INPUT_ARROW_MEMBERS)
ENGINE_ENUM_TABLE(Talk::KeyInput::CameraKeyInput, TALK_KEY_INPUT_CAMERA_MEMBERS)
