#pragma once
// The engine's audio step, run once per frame in the AudioDrain phase (engine/Engine.h):
//   1. every source advances by the frame's unscaled time; finished clips stop;
//   2. the drain hooks run (the game starts the sounds it queued during the frame);
//   3. the audible voices go to the output (silent when headless).
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

class AudioSystem {
 public:
  // Installs the step into the frame loop (done by the first source; idempotent).
  static void EnsureInstalled();

  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  static const std::vector<AudioSource*>& Sources();

  static int AddDrainHook(std::function<void()> hook);
  static void RemoveDrainHook(int id);

  // Replaces the output; nullptr restores the silent one.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
  static AudioOutput& Output();

  static void Step();
  // The voices heard now (what Step hands the output).
  static std::vector<AudioVoice> CollectVoices();
};

}  // namespace engine
