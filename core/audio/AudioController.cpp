/*
 * Drives the volume of one source from frame to frame. Play, FadeInPlayOneShot and StopFadeOut
 * only set the start values and a flag; Update then does the fading. Both fades share one clock,
 * FadeDeltaTime, so each start resets it and clears the other fade's flag.
 */
#include "core/audio/AudioController.h"

#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"

ENGINE_REGISTER_COMPONENT(AudioController)

void AudioController::Fields(engine::Archive& ar) {
  ar("Source", Source);
  ar("SourceList", SourceList);
  ar("IsFade", IsFade);
  ar("FadeInSeconds", FadeInSeconds);
  ar("FadeOutSeconds", FadeOutSeconds);
  ar("isStartFadeOut", isStartFadeOut);
  ar("StartFadeOutSec", StartFadeOutSec);
  ar("StartFadeOutDelaySec", StartFadeOutDelaySec);
}

// Uses the source set in the data, or else the one on this object, and takes its volume as the
// base. With isStartFadeOut the source's own clip fades in to 1.0 at once and the delayed fade-out
// is started beside it.
void AudioController::Start() {
  if (Source) {
    BaseVolume = Source->volume;
  } else if (auto* own = GetComponent<engine::AudioSource>()) {
    Source = own;
    BaseVolume = own->volume;
  }
  if (isStartFadeOut) {
    Play(nullptr, 1.0f);
    StartRoutine(StartFadeOutAfterDelay());
  }
}

engine::Task<> AudioController::StartFadeOutAfterDelay() {
  // The setting is in seconds and the delay in milliseconds: 2.5 becomes 2500.
  co_await engine::DelayScaled(StartFadeOutDelaySec * 1000.0);
  StopFadeOut(StartFadeOutSec);
}

void AudioController::OnEnable() {
  if (!Source) Source = GetComponent<engine::AudioSource>();
  FadeDeltaTime = 0.0;
}

// Drops a fade that is under way, so enabling the object again does not continue it halfway.
void AudioController::OnDisable() {
  IsFadePlaying = false;
  IsFadeStopping = false;
}

void AudioController::Play(engine::AudioClipPtr clip, float volume) {
  if (!Source) return;
  if (clip) Source->SetClip(std::move(clip));
  BaseVolume = volume;
  FadeDeltaTime = 0.0;
  // Silent before it starts, so nothing is heard at the old volume until the first Update.
  Source->volume = 0.0f;
  Source->Play();
  IsFadePlaying = true;
  IsFadeStopping = false;
}

void AudioController::FadeInPlayOneShot(engine::AudioClipPtr clip, float volume) {
  if (!Source) return;
  BaseVolume = volume;
  FadeDeltaTime = 0.0;
  Source->volume = 0.0f;
  Source->PlayOneShot(std::move(clip));
  IsFadePlaying = true;
  IsFadeStopping = false;
}

void AudioController::Stop() {
  if (Source) Source->Stop();
}

void AudioController::Pause() {
  if (Source) Source->Pause();
}

void AudioController::StopFadeOut(float seconds) {
  if (!Source) return;
  // The fade-out starts from the volume of this moment: a fade-in that has reached 0.4 goes down
  // from 0.4, without a jump.
  BaseVolume = Source->volume;
  FadeDeltaTime = 0.0;
  FadeOutSeconds = seconds;
  IsFadePlaying = false;
  IsFadeStopping = true;
}

void AudioController::SourceChange(int index) {
  if (index < 0 || static_cast<size_t>(index) >= SourceList.size()) {
    engine::Debug::LogWarning("AudioController.SourceChange: no source at index " + std::to_string(index));
    return;
  }
  Source = SourceList[static_cast<size_t>(index)];
}

void AudioController::Update() {
  if (!Source) return;
  const double dt = engine::Time::deltaTime();
  if (IsFadePlaying) {
    // With a base volume of 0.8 and 0.5 s of fade-in, 0.25 s gives t = 0.5 and a volume of 0.4.
    FadeDeltaTime += dt;
    if (FadeDeltaTime >= FadeInSeconds) {
      FadeDeltaTime = FadeInSeconds;
      IsFadePlaying = false;
    }
    // A zero-length fade reaches the full volume at once.
    const double t = FadeInSeconds > 0 ? FadeDeltaTime / FadeInSeconds : 1.0;
    Source->volume = static_cast<float>(BaseVolume * t);
  }
  if (IsFadeStopping) {
    FadeDeltaTime += dt;
    bool done = false;
    if (FadeDeltaTime >= FadeOutSeconds) {
      FadeDeltaTime = FadeOutSeconds;
      Source->Stop();
      IsFadeStopping = false;
      done = true;
    }
    const double t = FadeOutSeconds > 0 ? FadeDeltaTime / FadeOutSeconds : 1.0;
    Source->volume = done ? 0.0f : static_cast<float>(BaseVolume * (1.0 - t));
  }
}
