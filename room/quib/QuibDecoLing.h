/*
 * Keeps the current state with one step of history, and applies the current state again whenever
 * the component is enabled.
 */
#pragma once
// The ring decoration of the mascot: a small state set shown through five animator bools.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"

// Idle and IdleSleep have no entry in Parameters; both show as all five bools false.
#define QUIB_DECO_LING_STATE_MEMBERS(X) \
  X(Idle, 0) X(Open, 1) X(Close, 2) X(IdleSleep, 3) X(OpenSleep, 4) X(CloseSleep, 5) X(ForceClose, 6)

class QuibDecoLing : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, QUIB_DECO_LING_STATE_MEMBERS)
  static constexpr const char* Parameters[5] = {"Open", "Close", "Open_Sleep", "Close_Sleep", "Force_Close"};

  // Both start at Idle, so an undo before the first change stays there.
  State preState = State::Idle;
  State currentState = State::Idle;
  engine::Ref<engine::Animator> animator;

  void ChangeState(State state);
  void UndoState();
  void UpdateState();

  void OnEnable() override { UpdateState(); }
  void Fields(engine::Archive& ar) override { ar("animator", animator); }
};

ENGINE_ENUM_TABLE(QuibDecoLing::State, QUIB_DECO_LING_STATE_MEMBERS)
