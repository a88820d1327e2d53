#pragma once
// One stage's pin on the stage map: its number on three text meshes, its state mirrored into
// the animator's "State", and the collider the wand ray lands on.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"

#define STAGE_PIN_STATE_MEMBERS(X) \
  X(Lock, 0) X(UnLock, 1) X(Cleard, 2) X(Selected, 3) X(Run, 4) X(BonusUnLock, 5) X(BonusCleard, 6)

class StagePin : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, STAGE_PIN_STATE_MEMBERS)
  static constexpr const char* StateParameter = "State";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::TextMesh> numberTextUpper, numberTextUpper2, numberTextLower;
  engine::Ref<engine::Collider> pinCollider;

  State CurrentState() const { return currentState; }
  State PreState() const { return preState; }
  engine::Collider* PinCollider() const { return pinCollider.get(); }

  // Written only when all three number texts exist.
  void SetStageNumber(int number);
  void ChangeState(State state);
  void UndoState() { ChangeState(preState); }

  void Fields(engine::Archive& ar) override;

 private:
  State currentState = State::Lock;
  State preState = State::Lock;
};

ENGINE_ENUM_TABLE(StagePin::State, STAGE_PIN_STATE_MEMBERS)
