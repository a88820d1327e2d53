#pragma once
// What the game plays, heard through OpenAL Soft. Every audible voice the audio step hands
// over becomes an OpenAL source: flat (head-relative) or positional by its spatial blend (one
// half or more is positional: OpenAL blends nothing between the two), at the voice's gain (the
// mixer's groups included), looping as the clip does, paused while its game source is paused.
// The listener sits on the main (head) camera. A clip's file is decoded once (libsndfile) and
// shared; a clip without a file, or whose file cannot be read,
// stays silent for its length as it does headless.
//
// Two devices: the machine's sound device, which plays on its own clock and never holds the
// frame loop, and OpenAL's loopback device, which mixes exactly one frame's worth of sound
// per game frame and hands it to a sink (a wave file, a test's buffer), so a run that goes
// faster than real time is still heard as it was played.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace platform {

class OpenAlAudioOutput final : public engine::AudioOutput {
 public:
  enum class Device { System, Loopback };
  struct Settings {
    Device device = Device::System;
    int sampleRate = 48000;  // the loopback device's rate
    // Clip files are found below this folder (the assets folder).
    std::filesystem::path clipFolder;
    // Loopback only: each frame's mix as interleaved stereo samples.
    std::function<void(std::span<const float>)> sink;
  };

  // nullptr with the reason when OpenAL or the device cannot be opened.
  static std::unique_ptr<OpenAlAudioOutput> Open(const Settings& settings, std::string& error);
  ~OpenAlAudioOutput() override;
  OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
  OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;

  void Render(std::span<const engine::AudioVoice> voices, double frameSeconds) override;

  // OpenAL sources alive now (playing or paused).
  int sourceCount() const { return static_cast<int>(voices_.size()); }
  int sampleRate() const { return settings_.sampleRate; }

 private:
  struct Buffer {
    unsigned id = 0;  // 0: the clip has no sound (no file, or it could not be read)
    double seconds = 0;
  };
  struct Voice {
    const engine::AudioSource* source = nullptr;
    const engine::AudioClip* clip = nullptr;
    bool oneShot = false;
    std::string file;  // a new clip may take a freed one's address: the file tells them apart
    unsigned id = 0;
    double position = 0;  // the game's position at the last frame
    double fileSeconds = 0;
    bool paused = false;
    bool seen = false;
  };

  explicit OpenAlAudioOutput(Settings settings) : settings_(std::move(settings)) {}
  const Buffer& BufferFor(const engine::AudioClip& clip);
  Voice* Match(const engine::AudioVoice& voice, double frameSeconds);
  void Start(Voice& voice, const engine::AudioVoice& from);
  void Update(Voice& voice, const engine::AudioVoice& from, double frameSeconds);
  void PlaceListener();
  void MixFrame(double frameSeconds);
  void Release(Voice& voice);

  Settings settings_;
  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  void (*renderSamples_)(ALCdevice_struct*, void*, int) = nullptr;
  double pendingFrames_ = 0;  // the fraction of a sample frame carried to the next mix
  std::vector<float> mix_;
  std::map<std::string, Buffer> buffers_;  // by file
  std::vector<Voice> voices_;
};

}  // namespace platform
