/*
 * Opens an OpenAL output for either the sound device or a wave file and hands it to the engine.
 * SetOutput comes last, after every step that can fail, so a Silent result leaves the engine's
 * current output untouched.
 */
#include "platform/SoundOutput.h"

#include <memory>

#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/audio/SoundFile.h"

namespace platform {

SoundStart StartSound(const SoundSettings& settings, std::string& why) {
  OpenAlAudioOutput::Settings out;
  out.clipFolder = settings.clipFolder;
  if (!settings.waveFile.empty()) {
    auto wave = std::make_shared<WaveWriter>();
    if (!wave->Open(settings.waveFile, settings.waveSampleRate, 2, why)) return SoundStart::Silent;
    out.device = OpenAlAudioOutput::Device::Loopback;
    out.sampleRate = settings.waveSampleRate;
    // The sink shares ownership of the writer, which keeps the file open after this function
    // returns, for as long as the output holds the sink.
    out.sink = [wave](std::span<const float> block) { wave->Append(block); };
    auto output = OpenAlAudioOutput::Open(out, why);
    if (!output) return SoundStart::Silent;
    engine::Debug::Log("[Audio] the run's sound goes to " + settings.waveFile.string());
    engine::AudioSystem::SetOutput(std::move(output));
    return SoundStart::WaveFile;
  }
  auto output = OpenAlAudioOutput::Open(out, why);
  if (!output) return SoundStart::Silent;
  engine::AudioSystem::SetOutput(std::move(output));
  return SoundStart::Device;
}

}  // namespace platform
