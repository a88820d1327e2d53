#pragma once
// An animated 3-D dialog button (the dialog's OK button, the close buttons of room objects):
// its open and close animation, and a hover sound and pulse under the dominant-hand pointer.
#include "core/ui/ScaleChanger.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

#define DIALOG_BUTTON_VIEW_STATE_MEMBERS(X) X(Wait, 0) X(Open, 1) X(Close, 2)

class DialogButtonView : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(State, int, DIALOG_BUTTON_VIEW_STATE_MEMBERS)
  static constexpr const char* IsOpenParameter = "isOpen";
  static constexpr const char* IsCloseParameter = "isClose";

  State currentState = State::Wait;
  State preState = State::Wait;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Collider> buttonCollider;
  engine::Ref<ScaleChanger> scaleChanger;

  State CurrentState() const { return currentState; }
  engine::Collider* ButtonCollider() const { return buttonCollider.get(); }
  void ChangeState(State state);
  void UndoState();
  void UpdateState();

  // Adds the hover handlers to the dominant-hand pointer, unless they are there already
  // (the dialog adds them again after each scene change has cleared the pointer).
  void SetRayCastEvent();

  void Start() override;
  void OnEnable() override { UpdateState(); }
  void Fields(engine::Archive& ar) override;

 private:
  engine::Ref<UIRaycaster> registeredPointer_;
  int registeredGeneration_ = -1;
};

ENGINE_ENUM_TABLE(DialogButtonView::State, DIALOG_BUTTON_VIEW_STATE_MEMBERS)
