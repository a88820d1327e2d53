#pragma once
// A component that owns a state machine over an enum: one state per enum value, at the index
// equal to the value. The machine steps at the end of every frame (LateUpdate).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "online/battle/StateMachine.h"

template <class Owner, class StateEnum>
class StatefulObjectBase : public engine::Component {
 public:
  std::vector<std::unique_ptr<State<Owner>>> stateList;
  std::unique_ptr<StateMachine<Owner>> stateMachine;
  // Frames since the last change (the partner reads it).
  int currentStateStayFrameCnt = 0;

  virtual void ChangeState(StateEnum state) {
    if (!stateMachine) return;
    const auto i = static_cast<size_t>(state);
    if (i >= stateList.size()) return;
    currentStateStayFrameCnt = 0;
    stateMachine->ChangeState(stateList[i].get());
  }
  virtual bool IsCurrentState(StateEnum state) const {
    if (!stateMachine) return false;
    const auto i = static_cast<size_t>(state);
    return i < stateList.size() && stateMachine->CurrentState() == stateList[i].get();
  }
  void LateUpdate() override {
    if (!stateMachine) return;
    ++currentStateStayFrameCnt;
    stateMachine->Update();
  }
};
