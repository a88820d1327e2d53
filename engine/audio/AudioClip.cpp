#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, std::string file)
    : name_(std::move(name)),
      // A negative or broken length would make a source play forever or never; treat it as 0.
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0 ? lengthSeconds : 0.0f),
      file_(std::move(file)) {}

}  // namespace engine
