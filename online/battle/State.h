#pragma once
// One state of an owner's state machine (ghosts, the partner); each does nothing unless it
// overrides a step.
template <class Owner>
class State {
 public:
  explicit State(Owner* owner) : owner(owner) {}
  virtual ~State() = default;
  Owner* owner;
  virtual void Enter() {}
  virtual void Execute() {}
  virtual void Exit() {}
};
