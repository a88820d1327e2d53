/*
 * Keeps a slot's current and previous state and hands the current one to the animator, at once if
 * the object is active, otherwise from OnEnable.
 */
#include "room/customize/ModListSlot.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

void ModListSlot::ChangeState(State state) {
  // One step of history: after Normal then Select, UndoState returns to Normal, and a second undo
  // to Select.
  preState = currentState;
  currentState = state;
  if (gameObject()->activeInHierarchy()) Apply();
}

void ModListSlot::Apply() {
  if (engine::Animator* a = animator.get()) a->SetInteger(HashState, static_cast<int>(currentState));
}

void ModListSlot::Fields(engine::Archive& ar) {
  ar("modId", modId);
  ar("animator", animator);
}

ENGINE_REGISTER_COMPONENT(ModListSlot)
