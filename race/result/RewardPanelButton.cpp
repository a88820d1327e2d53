/*
 * Drives the button's animator and its collider from one flag, so look and clickability change
 * together.
 */
#include "race/result/RewardPanelButton.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

void OpenRewardPanelButton(const engine::Ref<engine::GameObject>& button, const engine::Ref<engine::GameObject>& collider,
                           bool open) {
  if (engine::GameObject* b = button.get())
    if (engine::Animator* a = b->GetComponentInChildren<engine::Animator>(true)) {
      // The two flags are always written as opposites; a missing animator does not stop the
      // collider's change.
      a->SetBool("isOpen", open);
      a->SetBool("isClose", !open);
    }
  if (engine::GameObject* c = collider.get()) c->SetActive(open);
}
