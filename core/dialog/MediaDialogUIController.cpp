/*
 * Adds a picture and a video to the base view. UpdateDialogContent, reached from the base
 * ActivateDialog, loads the media; a video must report that it is prepared before OpenDialog runs,
 * while a picture opens with the base. In both cases MediaObjectActive reveals the media once the
 * opening time has passed. One prepared handler is held at a time, and its id is kept in
 * preparedHandler_ so that it can be removed.
 */
#include "core/dialog/MediaDialogUIController.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MediaDialogUIController)

void MediaDialogUIController::Awake() {
  if (!screenMaterial)
    if (engine::Renderer* screen = screenRenderer.get()) screenMaterial = screen->material();
}

engine::Material* MediaDialogUIController::ScreenMaterial() {
  // Fetched on demand as well as in Awake, so that Init can set the alpha even if Awake has not
  // run yet.
  if (!screenMaterial)
    if (engine::Renderer* screen = screenRenderer.get()) screenMaterial = screen->material();
  return screenMaterial.get();
}

void MediaDialogUIController::SetScreenAlpha(float alpha) {
  if (engine::Material* m = ScreenMaterial()) m->SetColor(ScreenColorProperty, engine::Color(1, 1, 1, alpha));
}

void MediaDialogUIController::DropPreparedHandler() {
  // An id of 0 means that no handler is registered.
  if (preparedHandler_ == 0) return;
  if (engine::VideoPlayer* player = videoPlayer.get()) player->prepareCompleted.Remove(preparedHandler_);
  preparedHandler_ = 0;
}

void MediaDialogUIController::ClearMediaObject() {
  if (isPreparingVideo) {
    DropPreparedHandler();
    isPreparingVideo = false;
  }
  if (engine::VideoPlayer* player = videoPlayer.get()) player->SetClip(nullptr);
  if (engine::SpriteRenderer* picture = spriteRenderer.get()) picture->sprite.reset();
}

void MediaDialogUIController::Init() {
  // The screen turns transparent before its clip is taken away.
  SetScreenAlpha(0);
  ClearMediaObject();
  BaseDialogUIController::Init();
}

void MediaDialogUIController::UpdateDialogContent(const DialogDataPtr& request) {
  if (request) {
    if (engine::SpriteRenderer* picture = spriteRenderer.get()) picture->sprite = request->spriteImage;
    engine::VideoPlayer* player = videoPlayer.get();
    if (player) {
      player->SetClip(request->videoClip);
      player->isLooping = request->isVideoLoop;
    }
    if (request->videoClip && player) {
      player->gameObject()->SetActive(true);
      // Any earlier handler goes first, otherwise one preparation would open the dialog twice.
      DropPreparedHandler();
      // Added before Prepare, so that the completion cannot be missed.
      preparedHandler_ = player->prepareCompleted.Add([this](engine::VideoPlayer& v) { PrepareCompletedWithActiveDialog(v); });
      isPreparingVideo = true;
      player->Prepare();
      if (!request->isHideOKButton)
        AfterUnscaled(static_cast<float>(request->videoClip->length), [this] { ShowOKButton(); });
    } else if (!request->videoClip) {
      // The base calls OpenDialog right after this, so the picture appears together with the typed
      // text, after the same dialogTransformTime.
      AfterUnscaled(dialogTransformTime, [this] { MediaObjectActive(); });
    }
  }
  BaseDialogUIController::UpdateDialogContent(request);
}

void MediaDialogUIController::PrepareCompletedWithActiveDialog(engine::VideoPlayer&) {
  DropPreparedHandler();
  isPreparingVideo = false;
  // Makes up for the OpenDialog call that ActivateDialog leaves out for requests with a video.
  OpenDialog();
  AfterUnscaled(dialogTransformTime, [this] { MediaObjectActive(); });
}

void MediaDialogUIController::MediaObjectActive() {
  engine::SpriteRenderer* picture = spriteRenderer.get();
  // Without a sprite the picture object is switched off, so a request with only a video shows no
  // picture.
  if (picture) picture->gameObject()->SetActive(picture->sprite != nullptr);
  engine::VideoPlayer* player = videoPlayer.get();
  if (player && player->clip) VideoPlay();
}

void MediaDialogUIController::OnlyUpdateMedia(const DialogDataPtr& request) {
  if (!request) return;
  engine::SpriteRenderer* picture = spriteRenderer.get();
  if (picture) {
    picture->sprite = request->spriteImage;
    if (request->spriteImage) picture->gameObject()->SetActive(true);
  }
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) return;
  player->SetClip(request->videoClip);
  if (request->videoClip) {
    DropPreparedHandler();
    // This handler plays the video directly, with no OpenDialog and no opening delay, because the
    // view is already open.
    preparedHandler_ = player->prepareCompleted.Add([this](engine::VideoPlayer& v) { PrepareCompletedByUpdateMedia(v); });
    player->Prepare();
  }
}

void MediaDialogUIController::PrepareCompletedByUpdateMedia(engine::VideoPlayer&) {
  DropPreparedHandler();
  VideoPlay();
}

void MediaDialogUIController::VideoPlay() {
  // Init and DiactiveDialog leave the alpha at 0, so playing has to bring the screen back.
  SetScreenAlpha(1);
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Play();
}

void MediaDialogUIController::VideoPause() {
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Pause();
}

// Unlike VideoPlay, this leaves the screen's alpha as it is.
void MediaDialogUIController::VideoRestart() {
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Play();
}

void MediaDialogUIController::DiactiveDialog() {
  // Picture and screen vanish at once, while the base's close animation is still to run.
  if (engine::SpriteRenderer* picture = spriteRenderer.get()) picture->gameObject()->SetActive(false);
  SetScreenAlpha(0);
  BaseDialogUIController::DiactiveDialog();
}

void MediaDialogUIController::OnApplicationFocus(bool focused) {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!focused) {
    if (player && player->isPlaying() && !isVideoPaused) {
      player->Pause();
      // Set only for a pause made here. A video stopped through VideoPause is not playing when
      // focus is lost, so it does not start by itself when focus returns.
      isVideoPaused = true;
    }
    AutoCloseByVideoEndPause();
  } else {
    if (player && !player->isPlaying() && isVideoPaused) {
      isVideoPaused = false;
      player->Play();
    }
    AutoCloseByVideoEndReStart();
  }
}

void MediaDialogUIController::Fields(engine::Archive& ar) {
  // The base's fields come along first; screenMaterial is not among them, as it is taken from
  // screenRenderer.
  BaseDialogUIController::Fields(ar);
  ar("videoPlayer", videoPlayer);
  ar("spriteRenderer", spriteRenderer);
  ar("screenRenderer", screenRenderer);
}
