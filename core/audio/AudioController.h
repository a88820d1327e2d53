#pragma once
// Fades a scene object's own sound source in and out. The scene's data calls it; it can also
// fade its sound out on its own a while after it starts.
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

class AudioController : public engine::Component {
 public:
  // Designers' settings.
  engine::Ref<engine::AudioSource> Source;
  std::vector<engine::Ref<engine::AudioSource>> SourceList;
  bool IsFade = false;  // not read
  double FadeInSeconds = 0.5;
  double FadeOutSeconds = 1.0;
  bool isStartFadeOut = false;
  float StartFadeOutSec = 0.0f;
  float StartFadeOutDelaySec = 0.0f;
  void Fields(engine::Archive& archive) override;

  // Run-time state.
  bool IsFadePlaying = false;
  bool IsFadeStopping = false;
  double FadeDeltaTime = 0.0;
  float BaseVolume = 1.0f;

  // Plays (the given clip, or the source's own when none) fading in to `volume`.
  void Play(engine::AudioClipPtr clip, float volume);
  // The same as a one-shot of `clip`.
  void FadeInPlayOneShot(engine::AudioClipPtr clip, float volume);
  void Stop();
  void Pause();
  // Fades from the current volume to silence over `seconds`, then stops.
  void StopFadeOut(float seconds);
  // Makes entry `index` of SourceList the controlled source.
  void SourceChange(int index);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Task<> StartFadeOutAfterDelay();
};
