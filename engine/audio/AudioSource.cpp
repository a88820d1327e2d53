/*
 * Keeps the playback state of one sound source: a main clip with a position, plus any number of
 * overlapping one-shots. The playback calls set flags, positions and start frames; nothing here
 * makes sound. AudioSystem's step later calls AdvanceClock, which moves the positions and drops
 * what has ended, and then reads the same state to build the voices. One pause flag covers the
 * clip and its one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource)

AudioSource::AudioSource() { AudioSystem::Register(this); }

// AudioSystem lists sources by bare pointer, so a source must leave the list before its memory
// goes. Unregistering also raises the count by which a running step notices that its copy may be
// stale.
AudioSource::~AudioSource() { AudioSystem::Unregister(this); }

void AudioSource::Fields(Archive& ar) {
  ar("volume", volume);
  ar("loop", loop);
  ar("spatialBlend", spatialBlend);
  ar("playOnAwake", playOnAwake);
  ar("mute", mute);
  // The clip by name: "clipList" is the clip list, "clip" the clip in it. Written back only for
  // a clip that came from a document, so a clone finds the same clip again.
  if (ar.writing()) {
    // SetClip empties clipList_, so a clip set from code is not written.
    if (!clipList_.empty() && clip_) {
      std::string list = clipList_, name = clip_->name();
      ar("clipList", list);
      ar("clip", name);
    }
    return;
  }
  std::string list, name;
  ar("clipList", list);
  ar("clip", name);
  // An empty name returns before SetClip, so a clip that is already set stays.
  if (name.empty()) return;
  AudioClipPtr found = FindAudioClip(list, name);
  if (!found) {
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    Debug::LogWarning("AudioSource on \"" + owner + "\": no clip \"" + name + "\" in the clip list \"" + list +
                      "\"; the source stays silent");
    return;
  }
  SetClip(std::move(found));
  // Must follow SetClip, which clears the list name when the clip changes.
  clipList_ = list;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again neither interrupts playback nor loses the list name.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  clipList_.clear();
  clipPlaying_ = false;
  position_ = 0;
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group, std::shared_ptr<AudioMixer> mixer) {
  group_ = group;
  mixerHold_ = std::move(mixer);
}

void AudioSource::Play() {
  if (!clip_) return;
  if (gameObject() && !isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  if (paused_) {
    // Play on a paused source restarts the clip; its one-shots continue from here.
    for (auto& shot : oneShots_) shot.startFrame = Time::frameCount();
  }
  clipPlaying_ = true;
  paused_ = false;
  position_ = 0;
  // AdvanceClock moves the clip only when this is below the current frame: started in frame 10, it
  // first moves in frame 11.
  startFrame_ = Time::frameCount();

}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) return;
  if (gameObject() && !isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  paused_ = false;
  oneShots_.push_back(OneShot{std::move(clip), volumeScale, 0.0, Time::frameCount()});
}

void AudioSource::Pause() {
  // An idle source is not marked paused.
  if (clipPlaying_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Resuming restarts the clock from this frame, not from where the pause began.
  startFrame_ = Time::frameCount();
  for (auto& shot : oneShots_) shot.startFrame = startFrame_;
}

void AudioSource::Stop() {
  clipPlaying_ = false;
  paused_ = false;
  position_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return !paused_ && (clipPlaying_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  // Without a clip the length is 0, so the position is 0 too. With a 3-second clip, 5 becomes 3
  // and -1 becomes 0.
  double len = clip_ ? clip_->length() : 0.0;
  position_ = std::clamp(static_cast<double>(seconds), 0.0, len);
}

void AudioSource::AdvanceClock(double seconds, int frame) {
  if (paused_) return;
  if (clipPlaying_ && clip_ && startFrame_ < frame) {
    position_ += seconds;
    double len = clip_->length();
    if (position_ >= len) {
      // Looping keeps the overshoot: a 2-second clip at 1.9 that advances by 0.3 reaches 2.2 and
      // goes on at 0.2. A clip of length 0 ends instead, because subtracting 0 would never leave
      // the loop.
      if (loop && len > 0) {
        while (position_ >= len) position_ -= len;
      } else {
        clipPlaying_ = false;
        position_ = 0;
      }
    }
  }
  for (auto& shot : oneShots_)
    if (shot.startFrame < frame) shot.position += seconds;
  std::erase_if(oneShots_, [frame](const OneShot& s) { return s.startFrame < frame && s.position >= s.clip->length(); });
}

}  // namespace engine
