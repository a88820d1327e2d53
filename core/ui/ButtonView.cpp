/*
 * Drives a button's look and feedback from the dominant hand's pointer. Start registers three
 * handlers that filter the pointer's hits through IsMine; hovering moves the button between Normal
 * and Select, and ChangeState passes the result to the animator. UnSelect is the locked state, set
 * by Lock and left through UnLock, and it makes the hover handlers ignore the button.
 */
#include "core/ui/ButtonView.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "core/ui/PointerTarget.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ButtonView)

namespace {
void PlayInstanceSE(IS_GameInstance_AC_Enum clip) {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::GameInstance, static_cast<int>(clip), 0.5f);
}
}  // namespace

bool ButtonView::IsMine(engine::GameObject* hit) const { return HitHasCollider(hit, buttonCollider.get()); }

void ButtonView::Start() {
  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  UIRaycaster* pointer = pointers ? pointers->DominantHandRaycaster.get() : nullptr;
  // Without a pointer no handler is registered, and Lock and UnLock still work.
  if (!pointer) return;
  pointer->AddOnRaycastEnterEvent(
      [this](engine::GameObject* hit) {
        if (currentState == State::UnSelect || !IsMine(hit)) return;
        ChangeState(State::Select);
        PlayInstanceSE(IS_GameInstance_AC_Enum::SE_Room_Hover);
      },
      this);
  pointer->AddOnRaycastExitEvent(
      [this](engine::GameObject* hit) {
        if (currentState == State::UnSelect || !IsMine(hit)) return;
        ChangeState(State::Normal);
      },
      this);
  pointer->AddOnTriggerDownEvent(
      [this](engine::GameObject* hit) {
        // The test is the reverse of the hover handlers': only a locked button answers here, with
        // the cancel sound and a short vibration.
        if (currentState != State::UnSelect || !IsMine(hit)) return;
        PlayInstanceSE(IS_GameInstance_AC_Enum::SE_Room_Cancel2);
        if (InputManager* input = GameInstance::InputManager())
          input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Dominant, BaseInputGetter::ShotHapticPreset::Low,
                                         0.05f);
      },
      this);
}

void ButtonView::ChangeState(State state) {
  // Repeating a state also overwrites preState, so two Lock calls in a row leave UnSelect in both
  // fields.
  preState = currentState;
  currentState = state;
  // The animator receives the enum's number, so renumbering State changes which animation plays.
  if (engine::Animator* a = animator.get()) a->SetInteger(StateParameter, static_cast<int>(state));
}

void ButtonView::Lock() {
  ChangeState(State::UnSelect);
  if (engine::SpriteRenderer* s = lockSprite.get()) s->gameObject()->SetActive(true);
}

void ButtonView::UnLock() {
  // Returns to Normal whatever state preceded the lock; preState is not consulted.
  ChangeState(State::Normal);
  if (engine::SpriteRenderer* s = lockSprite.get()) s->gameObject()->SetActive(false);
}

// The state outlives hiding: it goes back to the animator whenever the button shows again.
void ButtonView::OnEnable() {
  if (engine::Animator* a = animator.get()) a->SetInteger(StateParameter, static_cast<int>(currentState));
}

// currentState is archived, so a button can load already locked, while preState is not.
void ButtonView::Fields(engine::Archive& ar) {
  ar("currentState", currentState);
  ar("animator", animator);
  ar("labelText", labelText);
  ar("lockSprite", lockSprite);
  ar("buttonCollider", buttonCollider);
}
