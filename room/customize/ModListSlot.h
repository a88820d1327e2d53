#pragma once
// One accessory's place in the customisation board's list: not owned, owned, on the broom,
// or under the pointer. The animator shows the state through its integer "State".
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"

#define MOD_LIST_SLOT_STATE_MEMBERS(X) X(Empty, 0) X(Normal, 1) X(ModSet, 2) X(Select, 3)

class ModListSlot : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, MOD_LIST_SLOT_STATE_MEMBERS)
  static constexpr const char* HashState = "State";

  State currentState = State::Normal;
  State preState = State::Normal;
  int modId = 0;
  engine::Ref<engine::Animator> animator;

  void ChangeState(State state);
  void UndoState() { ChangeState(preState); }
  State CurrentState() const { return currentState; }
  int ModId() const { return modId; }
  void SetModId(int id) { modId = id; }

  void OnEnable() override { Apply(); }
  void Fields(engine::Archive& ar) override;

 private:
  void Apply();
};

ENGINE_ENUM_TABLE(ModListSlot::State, MOD_LIST_SLOT_STATE_MEMBERS)
