/*
 * Records the highlight's state and passes it on to the animator as an integer.
 */
#pragma once
// The highlight that first-time guidance puts on a control.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"

// These numbers are what the animator's "State" parameter receives, so renumbering changes its
// behaviour.
#define TUTORIAL_FOCUS_STATE_MEMBERS(X) X(Open, 0) X(Loop, 1) X(Close, 2)

class TutorialFocus : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, TUTORIAL_FOCUS_STATE_MEMBERS)

  State currentState = State::Open;
  engine::Ref<engine::Animator> animator;

  State CurrentState() const { return currentState; }
  void ChangeState(State state) {
    // Stored even without an animator, so CurrentState stays correct.
    currentState = state;
    if (engine::Animator* a = animator.get()) a->SetInteger("State", static_cast<int>(state));
  }
  void Fields(engine::Archive& ar) override {
    // Reading the field does not touch the animator; ChangeState does that.
    ar("currentState", currentState);
    ar("animator", animator);
  }
};

ENGINE_ENUM_TABLE(TutorialFocus::State, TUTORIAL_FOCUS_STATE_MEMBERS)
