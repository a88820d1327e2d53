/*
 * Runs the opening from video preparation to the load of the first talk. SceneInit hides screen
 * and book, SceneStart prepares the video, and OnCompletedLoad plays it and begins listening to
 * the headset. Update watches for a stalled preparation and for the moment the book sequence
 * starts. The video's end and the timeout both go through EndReached, where isEnd_ lets the scene
 * change start once.
 */
#include "story/cinematics/OpningManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/vr/VRRuntime.h"

ENGINE_REGISTER_COMPONENT(OpningManager)

using engine::Tweens;

engine::Task<> OpningManager::SceneInit() {
  if (screen) screenMaterial = screen->sharedMaterial();
  // Alpha stays 0 until OnCompletedLoad, when there is a picture to show.
  SetScreenColor({1, 1, 1, 0});
  InitBookAnimation();
  co_return;
}

void OpningManager::InitBookAnimation() {
  if (engine::GameObject* b = book.get()) {
    b->SetActive(false);
    // The rotation tween works on these angles rather than reading them back from the transform,
    // because a quaternion does not keep the Euler numbers it was made from.
    bookEuler_ = bookStartRotation;
    b->transform()->SetPositionAndRotation(bookStartPosition, engine::Quaternion::Euler(bookStartRotation));
  }
  SetWhiteAlpha(0);
}

void OpningManager::SceneStart() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player) {
    engine::Debug::LogError("OpningManager: no video player; the opening goes on to the first talk");
    EndOpningMovie();
    return;
  }
  // The end is noticed through loopPointReached; EndReached then turns looping off and stops the
  // player.
  player->isLooping = true;
  // Both handlers are added before Prepare so that its completion cannot be missed. Their ids are
  // kept for StopVideoEvents.
  endReachedId_ = player->loopPointReached.Add([this](engine::VideoPlayer& p) { EndReached(p); });
  preparedId_ = player->prepareCompleted.Add([this](engine::VideoPlayer& p) { OnCompletedLoad(p); });
  preparing_ = true;
  prepareElapsed_ = 0;
  player->Prepare();
}

void OpningManager::OnCompletedLoad(engine::VideoPlayer& source) {
  // A preparation that completes after the timeout must not start the video while the next scene
  // loads.
  if (isEnd_) return;
  preparing_ = false;
  SetScreenColor({1, 1, 1, 1});
  // Starts at 59.0, leaving 2.7 seconds before the book sequence at 61.7.
  if (isDebugMode) source.SetTime(DebugStartTime);
  source.Play();
  // Subscribed only once the video plays, so the headset does not pause the preparation. headset_
  // holds the subscriptions so that Dispose can end them together.
  headset_.Add(engine::VRRuntime::OnHMDUnmounted([this] { OnHMDUnmounted(); }).AddTo(*this));
  headset_.Add(engine::VRRuntime::OnHMDMounted([this] { OnHMDMounted(); }).AddTo(*this));
  headset_.Add(engine::VRRuntime::OnInputFocusLost([this] { OnInputFocusLost(); }).AddTo(*this));
  headset_.Add(engine::VRRuntime::OnInputFocusAcquired([this] { OnInputFocusAcquired(); }).AddTo(*this));
}

void OpningManager::Update() {
  engine::VideoPlayer* player = videoPlayer.get();
  if (!player || isEnd_) return;
  if (preparing_) {
    // A video that never becomes ready would leave the player in a dark room: give up on it
    // and go on as at its end.
    prepareElapsed_ += engine::Time::unscaledDeltaTime();
    if (prepareElapsed_ >= PrepareTimeoutSeconds) {
      engine::Debug::LogError("OpningManager: the opening video did not prepare within 10 s; going on without it");
      EndReached(*player);
    }
    return;
  }
  // The video time stays past the mark on later frames; the flag keeps the sequence from starting
  // again.
  if (player->time() > BookAnimationStartTime && !isBookAnimation) {
    isBookAnimation = true;
    StartFadeOutAnimation();
  }
}

// With the defaults, counted from the call: the white is full at 0.5 seconds, when the book
// appears and starts its 3 second move. The second fade to white runs from 1.0 to 4.0 seconds, and
// the book is hidden at its end.
void OpningManager::StartFadeOutAnimation() {
  Tweens::To([this] { return fadeOutAnimationAlphaNum; }, [this](float v) { fadeOutAnimationAlphaNum = v; }, 1.0f,
             fadeOutAnimationTime)
      ->OnUpdate([this] { SetWhiteAlpha(fadeOutAnimationAlphaNum); })
      .OnComplete([this] {
        // Done while the white is at full alpha, so the swap to the book is covered. The player is
        // moved away, not stopped, because the scene still waits for the video's end.
        if (engine::VideoPlayer* player = videoPlayer.get()) player->transform()->SetPosition(OutOfSightPosition);
        if (engine::GameObject* b = book.get()) {
          b->SetActive(true);
          engine::Transform* t = b->transform();
          // The setters use the book's transform directly, so both book tweens are linked to the
          // book rather than to this component.
          Tweens::To([t] { return t->position(); }, [t](engine::Vector3 p) { t->SetPosition(p); }, bookEndPosition,
                     BookMoveTime)
              ->SetEase(engine::Ease::OutCirc)
              .SetLink(b);
          Tweens::To([this] { return bookEuler_; },
                     [this, t](engine::Vector3 e) {
                       bookEuler_ = e;
                       t->SetRotation(engine::Quaternion::Euler(e));
                     },
                     bookEndRotation, BookMoveTime)
              ->SetEase(engine::Ease::OutCirc)
              .SetLink(b);
        }
        Tweens::To([this] { return fadeInAnimationAlphaNum; }, [this](float v) { fadeInAnimationAlphaNum = v; }, 0.0f,
                   fadeInAnimationTime)
            ->OnUpdate([this] { SetWhiteAlpha(fadeInAnimationAlphaNum); })
            .SetLink(this);
        Tweens::DelayedCall(
            SecondFadeDelay,
            [this] {
              Tweens::To([this] { return fadeOutAnimationPart2AlphaNum; },
                         [this](float v) { fadeOutAnimationPart2AlphaNum = v; }, 1.0f, fadeOutAnimationPart2Time)
                  ->OnUpdate([this] { SetWhiteAlpha(fadeOutAnimationPart2AlphaNum); })
                  .OnComplete([this] {
                    if (engine::GameObject* b = book.get()) b->SetActive(false);
                  })
                  .SetLink(this);
            },
            true)
            ->SetLink(this);
      })
      .SetLink(this);
}

// The flag is set before anything else, so Update, a late preparation and a pending resume all see
// that the opening is over.
void OpningManager::EndReached(engine::VideoPlayer& source) {
  if (isEnd_) return;
  isEnd_ = true;
  preparing_ = false;
  source.isLooping = false;
  source.Stop();
  StopVideoEvents();
  EndOpningMovie();
}

void OpningManager::EndOpningMovie() {
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Tutorial_00_GoScene, true);
}

// The time scale stops the game's clock; the video is paused separately.
void OpningManager::PauseByDevice() {
  isPauseByDeviceOperation = true;
  engine::Time::SetTimeScale(0);
  if (engine::VideoPlayer* player = videoPlayer.get()) player->Pause();
}

void OpningManager::ResumeAfter(float seconds) {
  // The time scale is still 0 during this wait, so the delay must not depend on it. The wait is 1
  // second after putting the headset on and 0.5 after regaining focus.
  Tweens::DelayedCall(
      seconds,
      [this] {
        isPauseByDeviceOperation = false;
        engine::Time::SetTimeScale(1);
        // The clock runs again in either case, but a video that EndReached stopped is not
        // restarted.
        if (engine::VideoPlayer* player = videoPlayer.get(); player && !isEnd_) player->Play();
      },
      true)
      ->SetLink(this);
}

void OpningManager::OnHMDUnmounted() { PauseByDevice(); }
void OpningManager::OnInputFocusLost() { PauseByDevice(); }
void OpningManager::OnHMDMounted() { ResumeAfter(MountResumeDelay); }
void OpningManager::OnInputFocusAcquired() { ResumeAfter(FocusResumeDelay); }

void OpningManager::UnsubscribeHeadset() { headset_.Dispose(); }

void OpningManager::StopVideoEvents() {
  if (engine::VideoPlayer* player = videoPlayer.get()) {
    player->loopPointReached.Remove(endReachedId_);
    player->prepareCompleted.Remove(preparedId_);
  }
}

void OpningManager::Dispose() {
  // The handlers go first, so no headset event can stop the clock again after it is restored
  // below.
  UnsubscribeHeadset();
  StopVideoEvents();
  // A headset taken off once the change had begun would otherwise leave the next scene
  // with its clock stopped.
  if (isPauseByDeviceOperation) {
    isPauseByDeviceOperation = false;
    engine::Time::SetTimeScale(1);
  }
}

void OpningManager::SetScreenColor(engine::Color color) {
  if (screenMaterial) screenMaterial->SetColor("_BaseColor", color);
}

void OpningManager::SetWhiteAlpha(float alpha) {
  if (engine::SpriteRenderer* white = fadeOutWhite.get()) white->SetAlpha(alpha);
}

void OpningManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("videoPlayer", videoPlayer);
  ar("screen", screen);
  ar("isDebugMode", isDebugMode);
  ar("book", book);
  ar("fadeOutWhite", fadeOutWhite);
  ar("fadeOutAnimationTime", fadeOutAnimationTime);
  ar("fadeInAnimationTime", fadeInAnimationTime);
  ar("bookStartPosition", bookStartPosition);
  ar("bookStartRotation", bookStartRotation);
  ar("bookEndPosition", bookEndPosition);
  ar("bookEndRotation", bookEndRotation);
  ar("fadeOutAnimationPart2Time", fadeOutAnimationPart2Time);
}
