/*
 * Turns show and hide calls into animator triggers; without an animator both do nothing.
 */
#include "flight/rig/WarpEffectController.h"

#include "engine/Registry.h"

void WarpEffectController::ShowEffect() {
  if (warpEffectAnimator) warpEffectAnimator->SetTrigger("isOpen");
}

void WarpEffectController::HideEffect() {
  if (warpEffectAnimator) warpEffectAnimator->SetTrigger("isClose");
}

ENGINE_REGISTER_COMPONENT(WarpEffectController)
