#pragma once
// Sound files on libsndfile: clips are read whole (WAV, Ogg Vorbis, Opus, FLAC), and what the
// game hears can be written out as a wave file while it plays.
#include <sndfile.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Interleaved samples in [-1, 1].
struct SoundData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;

  long frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// nullopt with the reason for a file that is missing, not a sound, or empty.
std::optional<SoundData> ReadSoundFile(const std::filesystem::path& path, std::string& error);

// The container follows the extension: .wav (16-bit), .ogg (Vorbis), .opus, .flac.
bool WriteSoundFile(const std::filesystem::path& path, const SoundData& sound, std::string& error);

// A wave file written a block at a time (16-bit PCM); the header is completed on Close.
class WaveWriter {
 public:
  WaveWriter() = default;
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;
  ~WaveWriter();

  bool Open(const std::filesystem::path& path, int sampleRate, int channels, std::string& error);
  // Interleaved frames of the channel count given to Open.
  bool Append(std::span<const float> samples);
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  long framesWritten() const { return frames_; }

 private:
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
  long frames_ = 0;
};

}  // namespace platform
