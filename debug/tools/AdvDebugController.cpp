/*
 * Turns a key press into a number and plays the matching motion and face on the sibling animator.
 * Update asks PickedId in each frame of a debug build and passes a nonzero result to
 * SetMotionAndFace, which uses the animator found in Awake.
 */
#include "debug/tools/AdvDebugController.h"

#include <array>
#include <utility>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/input/Keyboard.h"

ENGINE_REGISTER_COMPONENT(AdvDebugController)

void AdvDebugController::Awake() {
  anim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  // Reported once here; SetMotionAndFace then returns without a word.
  if (!anim) engine::Debug::LogError("AdvDebugController: no animator on " + gameObject()->name());
}

int AdvDebugController::PickedId() {
  using engine::KeyCode;
  using engine::Keyboard;
  if (Keyboard::GetKeyDown(KeyCode::Keypad1) || Keyboard::GetKeyDown(KeyCode::Alpha1)) return 1;
  // Searched from the top, so Keypad2 wins over Keypad0 in one frame. Keypad0 means 10, which
  // leaves 0 free for "no key".
  static constexpr std::array<std::pair<KeyCode, int>, 11> kKeys{{
      {KeyCode::Keypad2, 2},
      {KeyCode::Keypad3, 3},
      {KeyCode::Keypad4, 4},
      {KeyCode::Keypad5, 5},
      {KeyCode::Keypad6, 6},
      {KeyCode::Keypad7, 7},
      {KeyCode::Keypad8, 8},
      {KeyCode::Keypad9, 9},
      {KeyCode::Keypad0, 10},
      {KeyCode::KeypadPlus, 11},
      {KeyCode::KeypadMinus, 12},
  }};
  for (const auto& [key, id] : kKeys)
    if (Keyboard::GetKeyDown(key)) return id;
  return 0;
}

void AdvDebugController::Update() {
  if (!engine::Application::IsDebugBuild()) return;
  if (const int id = PickedId()) SetMotionAndFace(id);
}

void AdvDebugController::SetMotionAndFace(int id) {
  if (!anim) return;
  // Both numbers are set before the trigger, so that a transition started by "Fire" finds the new
  // values.
  anim->SetInteger("Motion", id);
  anim->SetInteger("Facial", id);
  anim->SetTrigger("Fire");
}
