/*
 * Adds up the held VR controls into one signed speed each frame and moves the object along the eye
 * anchor's forward by that speed times the frame time.
 */
#include "debug/tools/MoveCamera.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/vr/VRRuntime.h"

ENGINE_REGISTER_COMPONENT(MoveCamera)

void MoveCamera::Fields(engine::Archive& ar) { ar("eyeAnchor", eyeAnchor); }

float MoveCamera::Speed() {
  using engine::VRButton;
  using engine::VRHand;
  using engine::VRRuntime;
  // The primary controller is the left one, the secondary the right.
  float speed = VRRuntime::Get(VRButton::IndexTrigger, VRHand::Left) ? 30.0f : 0.0f;
  // Subtracts rather than replaces, so trigger and grip together cancel to 0. The right hand's
  // controls add forward speed in either case: left grip with both of them gives -30 + 10 + 10 =
  // -10.
  if (VRRuntime::Get(VRButton::HandTrigger, VRHand::Left)) speed -= 30.0f;
  if (VRRuntime::Get(VRButton::IndexTrigger, VRHand::Right)) speed += 10.0f;
  if (VRRuntime::Get(VRButton::HandTrigger, VRHand::Right)) speed += 10.0f;
  return speed;
}

void MoveCamera::Update() {
  if (!eyeAnchor) return;
  transform()->Translate(eyeAnchor->forward() * engine::Time::deltaTime() * Speed(), engine::Space::Self);
}
