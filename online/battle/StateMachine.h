#pragma once
// Changing to a state always runs the current one's Exit and the new one's Enter, also when
// they are the same state.
#include "online/battle/State.h"

template <class Owner>
class StateMachine {
 public:
  void ChangeState(State<Owner>* state) {
    if (currentState) currentState->Exit();
    currentState = state;
    if (currentState) currentState->Enter();
  }
  void Update() {
    if (currentState) currentState->Execute();
  }
  State<Owner>* CurrentState() const { return currentState; }

 private:
  State<Owner>* currentState = nullptr;
};
