#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, std::string file)
    : name_(std::move(name)),
      // A negative or broken length would make a source play forever or never; treat it as 0.
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f),
      file_(std::move(file)) {}

namespace {
// Installed once by the game at start-up; it holds no state of a world, so resets keep it.
AudioClipFinder& Finder() {
  static AudioClipFinder finder;
  return finder;
}
}  // namespace

AudioClipFinder SetAudioClipFinder(AudioClipFinder finder) {
  AudioClipFinder old = std::move(Finder());
  Finder() = std::move(finder);
  return old;
}

AudioClipPtr FindAudioClip(const std::string& list, const std::string& clip) {
  return Finder() ? Finder()(list, clip) : nullptr;
}

}  // namespace engine
