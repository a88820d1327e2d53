/*
 * Shows a stage's number on its pin and passes the pin's state to the animator, remembering one
 * earlier state so that a temporary change can be undone.
 */
#include "room/map/StagePin.h"

#include <string>

#include "engine/Registry.h"

void StagePin::SetStageNumber(int number) {
  if (!numberTextUpper || !numberTextUpper2 || !numberTextLower) return;
  const std::string text = std::to_string(number);
  numberTextUpper->SetText(text);
  numberTextUpper2->SetText(text);
  numberTextLower->SetText(text);
}

void StagePin::ChangeState(State state) {
  // Only one step is kept. Lock to Selected stores Lock, and UndoState returns to Lock but now
  // stores Selected, so a second undo selects again. Setting the same state twice makes undo
  // change nothing.
  preState = currentState;
  currentState = state;
  if (engine::Animator* a = animator.get()) a->SetInteger(StateParameter, static_cast<int>(state));
}

void StagePin::Fields(engine::Archive& ar) {
  ar("animator", animator);
  ar("numberTextUpper", numberTextUpper);
  ar("numberTextUpper2", numberTextUpper2);
  ar("numberTextLower", numberTextLower);
  ar("pinCollider", pinCollider);
}

ENGINE_REGISTER_COMPONENT(StagePin)
