/*
 * Records each state change and mirrors the result in the animator: ChangeState and UndoState both
 * end in UpdateState, which leaves at most one bool set.
 */
#include "room/quib/QuibDecoLing.h"

#include <utility>

#include "engine/Registry.h"

void QuibDecoLing::ChangeState(State state) {
  preState = currentState;
  currentState = state;
  UpdateState();
}

void QuibDecoLing::UndoState() {
  // A swap, so a second undo returns to the state just left.
  std::swap(preState, currentState);
  UpdateState();
}

void QuibDecoLing::UpdateState() {
  engine::Animator* a = animator.get();
  if (!a) return;
  // Cleared first, or the previous state's bool would stay set beside the new one.
  for (const char* p : Parameters) a->SetBool(p, false);
  const char* on = nullptr;
  switch (currentState) {
    case State::Open: on = "Open"; break;
    case State::Close: on = "Close"; break;
    case State::OpenSleep: on = "Open_Sleep"; break;
    case State::CloseSleep: on = "Close_Sleep"; break;
    case State::ForceClose: on = "Force_Close"; break;
    default: break;
  }
  if (on) a->SetBool(on, true);
}

ENGINE_REGISTER_COMPONENT(QuibDecoLing)
