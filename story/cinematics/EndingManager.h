#pragma once
// The ending: its music, the credits with the slideshow beside them, the supporters' names,
// the logo and the avatar's photo, one after the other, then the title. Nothing is saved.
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "story/cinematics/EndingImageManager.h"
#include "story/cinematics/EndingLogo.h"
#include "story/cinematics/EndingPhoto.h"
#include "story/cinematics/EndingText.h"
#include "story/cinematics/EndingTextBacker.h"

namespace Ending {

class EndingManager : public BaseMasterSceneManager {
 public:
  static constexpr float MusicVolume = 0.5f;

  engine::Ref<EndingText> endingText;
  engine::Ref<EndingImageManager> endingImageManager;
  engine::Ref<EndingTextBacker> endingTextBacker;
  engine::Ref<EndingLogo> endingLogo;
  engine::Ref<EndingPhoto> endingPhoto;

  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override {}
  void Init();

  void EndEndingTextScroll();
  void EndEndingTextBackerScroll();
  void EndEndingLogoShow();
  void EndEndingPhotoShow();

  void Fields(engine::Archive& ar) override;
};

}  // namespace Ending
