#pragma once
// Keyboard readers for trying a computer racer by hand in development builds (in a namespace
// of their own: the racer class already takes the name SingleRaceCPU); every reader
// answers NONE or false in a release build.
#include "engine/Enum.h"
#include "story/talk/KeyInput.h"

namespace SingleRaceCPUKeys {

class PlayerInput {
 public:
  // The talk scenes' arrow keys, read the same way.
  using ArrowKeyInput = Talk::KeyInput::ArrowKeyInput;
#define PLAYER_INPUT_CAMERA_KEY_MEMBERS(X) \
  X(NONE, 0) X(UP, 1) X(DOWN, 2) X(FRONT, 3) X(BACK, 4) X(RIGHT_ROTATION, 5) X(LEFT_ROTATION, 6)
  ENGINE_ENUM_IN_CLASS(CameraKeyInput, int, PLAYER_INPUT_CAMERA_KEY_MEMBERS)

  static ArrowKeyInput arrowKeyInput();
  static bool attackKeyInput();
  static bool jumpKeyInput();
  static CameraKeyInput cameraKeyInput();
};

}  // namespace SingleRaceCPUKeys

ENGINE_ENUM_TABLE(SingleRaceCPUKeys::PlayerInput::CameraKeyInput, PLAYER_INPUT_CAMERA_KEY_MEMBERS)
