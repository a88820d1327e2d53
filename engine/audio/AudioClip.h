#pragma once
// A sound asset: a name and a length in seconds. The sound data itself is optional (a file
// under assets/ that a real output may stream); headless runs only need the length, since
// playback is timed on the game clock.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds, std::string file = {});

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  // Path of the sound file below the assets folder, or "" when none is shipped.
  const std::string& file() const { return file_; }

 private:
  std::string name_;
  float length_;
  std::string file_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Finds the clip a scene document names for a sound source: `list` is the clip list (its asset
// name without the language, "MS_InGame_AC"), `clip` the clip's name in it. The game installs
// one, since its clip lists live above the engine; it returns null, quietly, for a clip it does
// not know. Without one every named clip is unknown.
using AudioClipFinder = std::function<AudioClipPtr(const std::string& list, const std::string& clip)>;
// Installs `finder` and returns the one it replaces.
AudioClipFinder SetAudioClipFinder(AudioClipFinder finder);
AudioClipPtr FindAudioClip(const std::string& list, const std::string& clip);

}  // namespace engine
