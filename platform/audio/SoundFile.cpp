/*
 * Moves sound between files and memory through libsndfile, as interleaved floats in both
 * directions. Reading gathers a whole file into one SoundData; writing sends one out in a
 * container chosen by the extension. WaveWriter instead keeps a file open between calls: Open,
 * then Append as blocks arrive, then Close, which its destructor also runs.
 */
#include "platform/audio/SoundFile.h"

#include <algorithm>

namespace platform {

std::optional<SoundData> ReadSoundFile(const std::filesystem::path& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    // A failed open leaves no handle, so the null argument asks libsndfile for the error of that
    // last open.
    error = path.string() + ": " + sf_strerror(nullptr);
    return std::nullopt;
  }
  SoundData sound;
  sound.sampleRate = info.samplerate;
  sound.channels = info.channels;
  // Some containers (Ogg) do not know their length up front: read until the end.
  constexpr sf_count_t kBlock = 4096;
  std::vector<float> block(static_cast<size_t>(kBlock) * std::max(info.channels, 1));
  for (;;) {
    // Counts are in frames, one sample per channel: 4096 stereo frames fill 8192 floats, and a
    // last read of 100 frames appends just 200.
    const sf_count_t got = sf_readf_float(f, block.data(), kBlock);
    if (got <= 0) break;
    sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
  }
  sf_close(f);
  if (sound.channels <= 0 || sound.sampleRate <= 0 || sound.samples.empty()) {
    error = path.string() + ": the file holds no sound";
    return std::nullopt;
  }
  return sound;
}

namespace {
// The match is exact, case included; 0 stops WriteSoundFile before it creates a file.
int FormatFor(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  if (ext == ".ogg") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  if (ext == ".opus") return SF_FORMAT_OGG | SF_FORMAT_OPUS;
  if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  if (ext == ".wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  return 0;
}
}  // namespace

bool WriteSoundFile(const std::filesystem::path& path, const SoundData& sound, std::string& error) {
  SF_INFO info{};
  info.samplerate = sound.sampleRate;
  info.channels = sound.channels;
  info.format = FormatFor(path);
  if (info.format == 0) {
    error = path.string() + ": no sound format for this extension";
    return false;
  }
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = path.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t wrote = sf_writef_float(f, sound.samples.data(), sound.frames());
  const int closed = sf_close(f);
  // Closing flushes what is still buffered, so its result matters as much as the frame count.
  if (wrote != sound.frames() || closed != 0) {
    error = path.string() + ": the sound could not be written whole";
    return false;
  }
  return true;
}

WaveWriter::~WaveWriter() { Close(); }

bool WaveWriter::Open(const std::filesystem::path& path, int sampleRate, int channels, std::string& error) {
  // A writer can be reused: the earlier file is finished before its handle is replaced.
  Close();
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file_) {
    error = path.string() + ": " + sf_strerror(nullptr);
    return false;
  }
  // Loud mixes clip at full scale rather than wrapping round.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  channels_ = channels;
  frames_ = 0;
  return true;
}

bool WaveWriter::Append(std::span<const float> samples) {
  if (!file_ || channels_ <= 0) return false;
  // A stereo block of 960 samples is 480 frames, so callers should pass whole frames.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels_;
  const sf_count_t wrote = sf_writef_float(file_, samples.data(), frames);
  frames_ += static_cast<long>(wrote);
  return wrote == frames;
}

void WaveWriter::Close() {
  if (file_) sf_close(file_);
  // The null handle makes a second Close do nothing; frames_ keeps its count until the next
  // successful Open.
  file_ = nullptr;
}

}  // namespace platform
