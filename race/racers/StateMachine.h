#pragma once
// The small state-machine pattern of the race's racers and partners. A state has Enter,
// Execute and Exit; the machine's ChangeState exits the old state and enters the new one
// (also when both are the same); the owner keeps one state object per value of its state
// enum (numbered 0, 1, 2, ... without gaps) and is stepped once per race frame from its
// RaceSceneUpdate, so nothing advances while the race scene does not drive it (a pause).
//
// Before the owner's set-up has made the machine every operation is a no-op: ChangeState is
// ignored, IsCurrentState is false, stepping does nothing.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace race {

template <class T>
class State {
 public:
  explicit State(T* owner) : owner(owner) {}
  virtual ~State() = default;
  virtual void Enter() {}
  virtual void Execute() {}
  virtual void Exit() {}

  // The component this state belongs to; it owns the state, so it outlives it.
  T* const owner;
};

template <class T>
class StateMachine {
 public:
  State<T>* CurrentState() const { return currentState; }

  // No test that the new state differs: changing to the current state runs its Exit and
  // Enter again.
  void ChangeState(State<T>* state) {
    if (currentState) currentState->Exit();
    currentState = state;
    if (currentState) currentState->Enter();
  }

  void Update() {
    if (currentState) currentState->Execute();
  }

  State<T>* currentState = nullptr;
};

template <class T, class TEnum>
class StatefulObjectBase : public engine::Component {
 public:
  // One state per enum member; index = the member's value. Filled by the owner's set-up.
  std::vector<std::unique_ptr<State<T>>> stateList;
  std::unique_ptr<StateMachine<T>> stateMachine;
  // Race frames stepped since the last state change.
  int currentStateStayFrameCnt = 0;
  bool isPause = false;

  virtual void ChangeState(TEnum state) {
    if (!stateMachine) return;
    const auto index = static_cast<size_t>(state);
    if (index >= stateList.size()) return;
    currentStateStayFrameCnt = 0;
    stateMachine->ChangeState(stateList[index].get());
  }

  virtual bool IsCurrentState(TEnum state) const {
    if (!stateMachine) return false;
    const auto index = static_cast<size_t>(state);
    if (index >= stateList.size()) return false;
    return stateMachine->CurrentState() == stateList[index].get();
  }

  // The counter counts before the state's step, so a state's first Execute sees 1.
  void RaceSceneUpdateInBase() {
    if (!stateMachine) return;
    ++currentStateStayFrameCnt;
    stateMachine->Update();
  }
};

}  // namespace race
