#include "flight/rig/WandEffectManager.h"

#include "engine/Registry.h"
#include "engine/Tween.h"

void WandEffectManager::SwingEffectActive() {
  if (!isCanEffectActive) return;
  if (swingEffect) swingEffect->SetActive(true);
  // Each swing schedules its own hide, so the first one ends the look of later swings.
  engine::Tweens::DelayedCall(kSwingEffectSeconds, [this] { SwingEffectDeavtive(); }, true)->SetLink(this);
}

void WandEffectManager::SwingEffectDeavtive() {
  if (swingEffect) swingEffect->SetActive(false);
}

void WandEffectManager::Fields(engine::Archive& ar) {
  ar("swingEffect", swingEffect);
  ar("isCanEffectActive", isCanEffectActive);
}

ENGINE_REGISTER_COMPONENT(WandEffectManager)
