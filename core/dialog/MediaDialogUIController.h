#pragma once
// The dialog's look with a picture or a video. A video request opens once the video is
// prepared, starts the video dialogTransformTime later, and shows its OK button (unless
// hidden) the video's length after the request; with auto-close it closes itself the
// video's length after opening. Losing focus pauses the video and the pending close.
#include "core/dialog/BaseDialogUIController.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/video/VideoPlayer.h"

class MediaDialogUIController : public BaseDialogUIController {
 public:
  static constexpr const char* ScreenColorProperty = "_BaseColor";

  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // The video screen; its material's "_BaseColor" alpha fades the screen.
  engine::Ref<engine::Renderer> screenRenderer;
  engine::MaterialPtr screenMaterial;
  bool isPreparingVideo = false;
  bool isVideoPaused = false;

  void Init() override;
  void ActivateDialog(const DialogDataPtr& request) override { BaseDialogUIController::ActivateDialog(request); }
  void DiactiveDialog() override;
  void UpdateDialogContent(const DialogDataPtr& request) override;
  void UpdateText(const std::string& text) override { BaseDialogUIController::UpdateText(text); }

  // Replaces only the picture and the video of the open view.
  void OnlyUpdateMedia(const DialogDataPtr& request);
  void MediaObjectActive();
  void VideoPlay();
  void VideoPause();
  void VideoRestart();
  void SetScreenAlpha(float alpha);

  void Awake() override;
  void OnApplicationFocus(bool focused) override;
  void Fields(engine::Archive& ar) override;

 private:
  void ClearMediaObject();
  void PrepareCompletedWithActiveDialog(engine::VideoPlayer& source);
  void PrepareCompletedByUpdateMedia(engine::VideoPlayer& source);
  void DropPreparedHandler();
  engine::Material* ScreenMaterial();
  int preparedHandler_ = 0;
};
