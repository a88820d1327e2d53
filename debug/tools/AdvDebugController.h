#pragma once
// Previews a character's motions and faces in a development build: keypad 1 (or the main
// row's 1) to 9, keypad 0, plus and minus pick 1 to 12; the animator's "Motion" and "Facial"
// take it and "Fire" starts the pair. Only the first key in that order counts in a frame.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"

class AdvDebugController : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;

  void Awake() override;
  void Update() override;
  void SetMotionAndFace(int id);
  // The id the keys of this frame pick, or 0.
  static int PickedId();
};
