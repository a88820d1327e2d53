/*
 * Gathers the held movement keys into an offset, places the object at that offset in horRot's
 * frame, and then applies the mouse to the two pivots. Because the move comes before the turn, a
 * turn changes the direction of movement from the next frame on.
 */
#include "debug/tools/PVCameraController.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(PVCameraController)

namespace {
std::string VectorText(const engine::Vector3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}
}  // namespace

void PVCameraController::Fields(engine::Archive& ar) {
  ar("moveSensitivity", moveSensitivity);
  ar("mouseSensitivity", mouseSensitivity);
  ar("verRot", verRot);
  ar("horRot", horRot);
}

void PVCameraController::Update() {
  if (!engine::Application::IsDebugBuild()) return;
  using engine::KeyCode;
  using engine::Keyboard;
  // The step is per frame, not per second, so the speed follows the frame rate. Keys add up
  // without normalising: at sensitivity 1, Shift with W and D gives (2, 0, 2).
  movePower = Keyboard::GetKey(KeyCode::LeftShift) ? moveSensitivity * 2.0f : moveSensitivity;
  if (Keyboard::GetKey(KeyCode::W)) moveVector.z += movePower;
  if (Keyboard::GetKey(KeyCode::S)) moveVector.z -= movePower;
  if (Keyboard::GetKey(KeyCode::D)) moveVector.x += movePower;
  if (Keyboard::GetKey(KeyCode::A)) moveVector.x -= movePower;
  // TransformPoint starts from horRot's own position, so with no key held the object is set
  // exactly there.
  if (horRot) transform()->SetPosition(horRot->TransformPoint(moveVector));
  // The keys add to this vector, so without the reset each frame's offset would pile onto the
  // last.
  moveVector = engine::Vector3::zero();
  if (Keyboard::GetMouseButton(engine::MouseButton::Right)) {
    if (verRot) verRot->Rotate(engine::Vector3{0.0f, Keyboard::GetAxisRaw("Mouse X") * mouseSensitivity, 0.0f});
    // The sign is flipped so that a positive Mouse Y gives a negative angle about x.
    if (horRot) horRot->Rotate(engine::Vector3{-Keyboard::GetAxisRaw("Mouse Y") * mouseSensitivity, 0.0f, 0.0f});
  }
  if (Keyboard::GetKeyDown(KeyCode::P) && horRot)
    engine::Debug::LogError("PVカメラの座標出力　Position:" + VectorText(horRot->position()) +
                            "  Rotation:" + VectorText(horRot->eulerAngles()));
}
