/*
 * Shows the logo between the supporters' names and the photo. StartShow begins a chain in which
 * each completion starts the next step: fade in, hold, fade out, hide, and after PhotoDelay the
 * photo's StartShow. The fades move alphaNum, and ChangeTransparency copies it to the sprite.
 */
#include "story/cinematics/EndingLogo.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Tween.h"
#include "story/cinematics/EndingFade.h"
#include "story/cinematics/EndingManager.h"
#include "story/cinematics/EndingPhoto.h"

namespace Ending {

void EndingLogo::Awake() { gameObject()->SetActive(false); }

void EndingLogo::Init(EndingManager* manager) {
  endingManager = manager;
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  ChangeTransparency(alphaNum);
}

void EndingLogo::StartShow() {
  gameObject()->SetActive(true);
  FadeAlpha(this, alphaNum, 1, animationTime, [this] { ChangeTransparency(alphaNum); }, [this] { CompleteShow(); });
}

void EndingLogo::CompleteShow() {
  ChangeTransparency(alphaNum);
  // totalTimeToFinish covers both fades, so the hold is what they leave: 7 - 2 * 2 = 3 seconds
  // with the defaults.
  engine::Tweens::DelayedCall(totalTimeToFinish - 2 * animationTime, [this] { StartRemove(); }, true)->SetLink(this);
}

void EndingLogo::StartRemove() {
  FadeAlpha(this, alphaNum, 0, animationTime, [this] { ChangeTransparency(alphaNum); }, [this] { CompleteRemove(); });
}

void EndingLogo::CompleteRemove() {
  gameObject()->SetActive(false);
  // The logo is done here, so the delayed call captures the manager and is linked to it instead.
  EndingManager* manager = endingManager;
  engine::Tweens::DelayedCall(PhotoDelay, [manager] {
    if (manager && manager->endingPhoto) manager->endingPhoto->StartShow();
  }, true)->SetLink(manager);
}

void EndingLogo::ChangeTransparency(float alpha) {
  if (spriteRenderer) spriteRenderer->SetAlpha(alpha);
}

void EndingLogo::Fields(engine::Archive& ar) {
  ar("totalTimeToFinish", totalTimeToFinish);
  ar("animationTime", animationTime);
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingLogo, EndingLogo)
