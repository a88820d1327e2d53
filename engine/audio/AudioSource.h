#pragma once
// A sound source on a game object. It plays its clip (or one-shot clips) for the clip's
// length, timed on the game clock in unscaled time (sound keeps playing while the game's
// time scale is 0, as players expect from a paused game's music until it is paused itself).
//
// Play restarts the clip from its beginning; Pause and UnPause stop and continue where it
// was. A paused source does not count as playing. A source started in a frame begins to
// advance in the next frame's audio step (engine/audio/AudioSystem.h), so a clip of length L
// reads as playing for at least L seconds.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer;
class AudioMixerGroup;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Designers' settings.
  float volume = 1.0f;        // 0 to 1
  bool loop = false;
  float spatialBlend = 0.0f;  // 0 flat, 1 positional
  bool playOnAwake = false;
  bool mute = false;
  // Also reads the clip a document names ("clipList", "clip"; see FindAudioClip): an unknown
  // one is a warning and leaves the source without a clip, so it plays nothing.
  void Fields(Archive& archive) override;

  const AudioClipPtr& clip() const { return clip_; }
  // Changing the clip stops the clip's playback (one-shots play on).
  void SetClip(AudioClipPtr clip);

  AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
  // The group's mixer is kept alive by the source.
  void SetOutputAudioMixerGroup(AudioMixerGroup* group, std::shared_ptr<AudioMixer> mixer = nullptr);

  void Play();
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();

  // Playing its clip or a one-shot, and not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Playback position of the clip in seconds.
  float time() const { return static_cast<float>(position_); }
  void SetTime(float seconds);
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

  // Engine internals: the audio step advances every source by the frame's unscaled time.
  void AdvanceClock(double seconds, int frame);
  struct OneShot {
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    double position = 0;
    int startFrame = 0;
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }
  bool clipPlaying() const { return clipPlaying_; }

  void Awake() override;
  void OnDisable() override;

 private:
  AudioClipPtr clip_;
  std::string clipList_;  // the clip list the document named the clip from
  AudioMixerGroup* group_ = nullptr;
  std::shared_ptr<AudioMixer> mixerHold_;
  bool clipPlaying_ = false;  // the clip is started (possibly paused)
  bool paused_ = false;
  double position_ = 0;
  int startFrame_ = -1;  // frame the clip was started or resumed in
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
