/*
 * Picks the photo that matches the saved avatar, fades it in and, after a fixed time, has the
 * manager load the title. Init chooses the sprite and StartShow runs the rest. The component
 * switches only the separate photo object on and off, not its own.
 */
#include "story/cinematics/EndingPhoto.h"

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Tween.h"
#include "story/cinematics/EndingFade.h"
#include "story/cinematics/EndingManager.h"

namespace Ending {

void EndingPhoto::Awake() {
  if (photo) photo->SetActive(false);
}

void EndingPhoto::Init(EndingManager* manager) {
  endingManager = manager;
  photoSpriteRenderer = photo ? photo->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (photoSpriteRenderer) photoSpriteRenderer->sprite = GetSpriteByAvatarInfo();
  ChangeTransparency(alphaNum);
}

void EndingPhoto::StartShow() {
  if (photo) photo->SetActive(true);
  FadeAlpha(this, alphaNum, 1, animationTime, [this] { ChangeTransparency(alphaNum); }, nullptr);
  EndingManager* manager = endingManager;
  // Counted from the start of the fade, not from its end: with the defaults, 2 seconds of fading
  // and 8 at full alpha make up the 10.
  engine::Tweens::DelayedCall(totalTimeToFinish, [manager] {
    if (manager) manager->EndEndingPhotoShow();
  }, true)->SetLink(manager);
}

engine::SpritePtr EndingPhoto::GetSpriteByAvatarInfo() const {
  std::vector<std::uint8_t> avatar;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) avatar = save->GetAvatarSelectData();
  // Missing bytes count as 0, so without save data the result is body 0, hair 0 and skin 0, which
  // is element 0.
  avatar.resize(3, 0);
  // The special body has one photo of its own, so hair and skin are not looked at.
  if (avatar[0] == SpecialBodyID) return backerSprite;
  // Hair 2 with skin 1 gives 2 * 3 + 1 = 7. The bytes are unsigned, so the index cannot be
  // negative and only the upper bound needs a check.
  const int index = avatar[1] * SkinColourCount + avatar[2];
  if (index < static_cast<int>(spriteArray.size())) return spriteArray[static_cast<size_t>(index)];
  // A damaged save can name a pair no photo was made for; the first photo stands in.
  engine::Debug::LogError("EndingPhoto: no photo for hair " + std::to_string(avatar[1]) + " and skin " +
                          std::to_string(avatar[2]) + " (element " + std::to_string(index) + " of " +
                          std::to_string(spriteArray.size()) + "); showing element 0");
  return spriteArray.empty() ? nullptr : spriteArray[0];
}

void EndingPhoto::ChangeTransparency(float alpha) {
  if (photoSpriteRenderer) photoSpriteRenderer->SetAlpha(alpha);
}

void EndingPhoto::CompleteShow() {
  if (endingManager) endingManager->EndEndingPhotoShow();
}

void EndingPhoto::Fields(engine::Archive& ar) {
  ar("totalTimeToFinish", totalTimeToFinish);
  ar("animationTime", animationTime);
  ar("spriteArray", spriteArray);
  ar("backerSprite", backerSprite);
  ar("photo", photo);
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingPhoto, EndingPhoto)
