/*
 * Drives a button's animator from a small state and reacts to the pointer. ChangeState and
 * UndoState alter the state and finish in UpdateState, which writes it to the animator.
 * SetRayCastEvent adds handlers to the shared dominant-hand pointer, so each handler first checks
 * that the hit is on this button's own collider.
 */
#include "core/dialog/DialogButtonView.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/PointerTarget.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(DialogButtonView)

void DialogButtonView::Start() { SetRayCastEvent(); }

void DialogButtonView::SetRayCastEvent() {
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  UIRaycaster* pointer = pointers ? pointers->DominantHandRaycaster.get() : nullptr;
  if (!pointer) return;
  // The same pointer with the same generation still has the handlers; adding them again would play
  // the hover sound twice.
  if (registeredPointer_.get() == pointer && registeredGeneration_ == pointer->EventGeneration()) return;
  registeredPointer_ = pointer;
  registeredGeneration_ = pointer->EventGeneration();
  pointer->AddOnRaycastEnterEvent(
      [this](engine::GameObject* hit) {
        if (!HitHasCollider(hit, buttonCollider.get())) return;
        if (AudioManager* audio = GameInstance::AudioManager())
          audio->PlaySE_2D(AudioContainerType::GameInstance, static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Hover),
                           0.5f);
      },
      this);
  pointer->AddOnRaycastStayEvent(
      [this](engine::GameObject* hit) {
        if (!HitHasCollider(hit, buttonCollider.get())) return;
        if (ScaleChanger* pulse = scaleChanger.get()) pulse->ChangeScale();
      },
      this);
  pointer->AddOnRaycastExitEvent(
      [this](engine::GameObject* hit) {
        if (!HitHasCollider(hit, buttonCollider.get())) return;
        if (ScaleChanger* pulse = scaleChanger.get()) pulse->ResetScale();
      },
      this);
}

void DialogButtonView::ChangeState(State state) {
  // Two equal calls in a row make both states equal, and UndoState then changes nothing.
  preState = currentState;
  currentState = state;
  UpdateState();
}

void DialogButtonView::UndoState() {
  // Being a swap, a second undo reverts the first: Open then Close, undone, gives Open; undone
  // again, Close.
  std::swap(currentState, preState);
  UpdateState();
}

void DialogButtonView::UpdateState() {
  engine::Animator* a = animator.get();
  if (!a) return;
  // Wait sets both parameters to false.
  a->SetBool(IsOpenParameter, currentState == State::Open);
  a->SetBool(IsCloseParameter, currentState == State::Close);
}

void DialogButtonView::Fields(engine::Archive& ar) {
  ar("currentState", currentState);
  ar("animator", animator);
  ar("buttonCollider", buttonCollider);
  ar("scaleChanger", scaleChanger);
}
