/*
 * Sets up the parts of the ending and starts the first ones: the credits and the slideshow run
 * together from SceneStart. From there each part triggers the next when it ends, partly through
 * the End methods here and partly by reaching a sibling through the manager's references. The
 * chain closes with EndEndingPhotoShow, which loads the title.
 */
#include "story/cinematics/EndingManager.h"

#include "core/audio/AudioClipEnums.h"
#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace Ending {

namespace {
void PlayMusic(MS_Ending_SinglePlayer_AC_Enum clip) {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, clip, EndingManager::MusicVolume);
}
}  // namespace

engine::Task<> EndingManager::SceneInit() {
  Init();
  co_return;
}

// Must run before SceneStart: the scrolls ignore Update until their Init has run, and the parts
// that receive the manager reach their successor through it. A missing part is skipped and logged,
// but nothing takes over its call to the next part.
void EndingManager::Init() {
  PlayMusic(MS_Ending_SinglePlayer_AC_Enum::BGM_Ending);
  if (endingText) endingText->Init(this);
  if (endingImageManager) endingImageManager->Init();
  if (endingTextBacker) endingTextBacker->Init(this);
  if (endingPhoto) endingPhoto->Init(this);
  if (endingLogo) endingLogo->Init(this);
  if (GameManager* gm = GameInstance::GameManager(); gm && gm->PlayerObject)
    gm->PlayerObject->transform()->SetPositionAndRotation({0, 0, 0}, engine::Quaternion::identity());
  if (!endingText || !endingImageManager || !endingTextBacker || !endingLogo || !endingPhoto)
    engine::Debug::LogError("EndingManager: the scene lacks a part of the ending; the parts after it do not show");
}

void EndingManager::SceneStart() {
  if (endingText) {
    // EndingScroll::Awake switched the object off, so it has to be active again before it can
    // scroll.
    endingText->gameObject()->SetActive(true);
    endingText->StartScroll();
  }
  if (endingImageManager) endingImageManager->StartProgress();
}

// Called by the credits when their scroll ends; the music changes even when there are no
// supporters' names to show.
void EndingManager::EndEndingTextScroll() {
  PlayMusic(MS_Ending_SinglePlayer_AC_Enum::BGM_Opening);
  if (endingTextBacker) {
    endingTextBacker->gameObject()->SetActive(true);
    endingTextBacker->StartScroll();
  }
}

void EndingManager::EndEndingTextBackerScroll() {
  if (endingLogo) endingLogo->StartShow();
}

void EndingManager::EndEndingLogoShow() {
  if (endingPhoto) endingPhoto->StartShow();
}

void EndingManager::EndEndingPhotoShow() {
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
}

void EndingManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("endingText", endingText);
  ar("endingImageManager", endingImageManager);
  ar("endingTextBacker", endingTextBacker);
  ar("endingLogo", endingLogo);
  ar("endingPhoto", endingPhoto);
}

}  // namespace Ending

ENGINE_REGISTER_COMPONENT_AS(Ending::EndingManager, EndingManager)
