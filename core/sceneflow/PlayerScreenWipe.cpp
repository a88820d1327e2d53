/*
 * Closes or opens the view by running a tween on one radius value that Update copies to the
 * material. StartWipe sets up the tween; its start callback shows the renderer and lets Update
 * write, and its completion callback ends the writing.
 */
#include "core/sceneflow/PlayerScreenWipe.h"

#include "engine/Registry.h"
#include "engine/render/Material.h"

using namespace engine;

PlayerScreenWipe::PlayerScreenWipe() : ShaderPropertyID_Radius(Shader::PropertyToID("_Radius")) {}

void PlayerScreenWipe::Awake() {
  if (!renderer) renderer = GetComponent<Renderer>();
  if (!wipeMaterial && renderer) wipeMaterial = renderer->sharedMaterial();
}

void PlayerScreenWipe::WriteRadius(float value) {
  if (wipeMaterial) wipeMaterial->SetFloat(ShaderPropertyID_Radius, value);
}

// The wipe runs on unscaled time, like the timers the scene change awaits for it.
void PlayerScreenWipe::StartWipe(float from, float to, float seconds) {
  changeValue = from;
  isWiping = true;
  tween_ = Tweens::To([this] { return changeValue; }, [this](float v) { changeValue = v; }, to, seconds);
  tween_->SetEase(Ease::InOutCirc).SetUpdate(true).SetLink(this);
  tween_->OnStart([this] {
    if (renderer) renderer->SetEnabled(true);
    isUpdateMaterial = true;
  });
  tween_->OnComplete([this, to] {
    isUpdateMaterial = false;
    changeValue = to;
    // Update stops writing once isUpdateMaterial is false, so the exact end value is written here.
    WriteRadius(to);
    isWiping = false;
    // Open: nothing left to draw. Closed: the renderer keeps the view covered.
    if (to >= 1.0f && renderer) renderer->SetEnabled(false);
  });
}

void PlayerScreenWipe::WipeOUT(float seconds) { StartWipe(1.0f, 0.0f, seconds); }

void PlayerScreenWipe::WipeIN(float seconds) { StartWipe(0.0f, 1.0f, seconds); }

// Sets the radius at once and leaves the renderer's enabled state alone; a wipe in progress
// overwrites the value at its next step.
void PlayerScreenWipe::ForceSetWipeValue(float radius) {
  WriteRadius(radius);
  changeValue = radius;
}

void PlayerScreenWipe::Update() {
  if (isUpdateMaterial) WriteRadius(changeValue);
  // Each flag is cleared as it is read, so setting it runs a single one-second wipe.
  if (OUT) {
    OUT = false;
    WipeIN(1.0f);
  }
  if (IN) {
    IN = false;
    WipeOUT(1.0f);
  }
  if (isWiping) {
    // Without a focus object the wipe keeps this unrotated pose.
    transform()->SetRotation(Quaternion::identity());
    if (focusObject) transform()->LookAt(focusObject->transform()->position());
  }
}

void PlayerScreenWipe::Fields(Archive& ar) {
  ar("focusObject", focusObject);
  ar("renderer", renderer);
}

ENGINE_REGISTER_COMPONENT(PlayerScreenWipe)
