#pragma once
// A keyboard-and-mouse camera for framing shots in development builds: W/S/A/D move it in
// `horRot`'s frame (per frame, Left Shift doubles), the right mouse button turns `verRot`
// (yaw) and `horRot` (pitch) with the mouse, and P prints `horRot`'s pose as an error line.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class PVCameraController : public engine::Component {
 public:
  float moveSensitivity = 1.0f;
  float mouseSensitivity = 1.0f;
  engine::Ref<engine::Transform> verRot;
  engine::Ref<engine::Transform> horRot;
  engine::Vector3 moveVector;
  float movePower = 0.0f;

  void Update() override;
  void Fields(engine::Archive& ar) override;
};
