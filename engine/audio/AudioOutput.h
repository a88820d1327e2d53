#pragma once
// Where sound goes. The audio step hands the output every voice that is audible this frame;
// a real backend mixes them, the headless one stays silent. Tests install their own output
// to see what would be heard.
#include <span>
#include <string>

#include "engine/Math.h"

namespace engine {

class AudioClip;
class AudioSource;
class AudioMixerGroup;

struct AudioVoice {
  const AudioSource* source = nullptr;
  const AudioClip* clip = nullptr;
  double position = 0;        // seconds into the clip
  float gain = 1.0f;          // source volume x one-shot scale x mixer groups, 0 when muted
  float spatialBlend = 0.0f;  // 0 flat, 1 positional
  Vector3 worldPosition;
  bool loop = false;
  const AudioMixerGroup* group = nullptr;
  bool oneShot = false;  // a PlayOneShot sound rather than the source's clip
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Called once per frame after the sources have advanced and queued sounds have started.
  virtual void Render(std::span<const AudioVoice> voices, double frameSeconds) = 0;
  // Whether Render reads the voices; one that drops them is handed none, which spares the
  // step a walk over every source and a world position for each playing one.
  virtual bool HearsVoices() const { return true; }
};

class SilentAudioOutput final : public AudioOutput {
 public:
  void Render(std::span<const AudioVoice>, double) override {}
  bool HearsVoices() const override { return false; }
};

}  // namespace engine
