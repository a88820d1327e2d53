/*
 * Mirrors the engine's playing voices onto OpenAL sources, once per Render call. Each engine voice
 * is matched to a Voice kept from the frame before or gets a new one, and Update then sets its
 * gain, place and looping and seeks only if the clip position jumped. Voices the engine no longer
 * lists are paused or released. Clip files are decoded once into buffers that voices share. In
 * loopback mode MixFrame finally pulls the frame's samples for the sink, while a real device plays
 * on its own.
 */
#include "platform/audio/OpenAlAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "platform/audio/SoundFile.h"

namespace platform {
namespace {

// -80 dB is the mixer's floor: a group turned all the way down is heard as silence.
constexpr float kSilentGain = 1.0001e-4f;
// A jump in the game's clip position larger than this is a seek (SetTime, a restart).
constexpr double kSeekTolerance = 0.05;

// The engine is left-handed (z forward); OpenAL is right-handed (-z forward).
void ToAl(const engine::Vector3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Brings a value into the range from 0 up to length. fmod keeps the sign of its first argument, so
// a negative remainder gets one length added: Wrap(-0.5, 4) gives 3.5. A length of zero or less
// returns the value unchanged.
double Wrap(double value, double length) {
  if (length <= 0) return value;
  double r = std::fmod(value, length);
  return r < 0 ? r + length : r;
}

// Compares addresses only and never reads through the pointer, so Render can ask this before it
// calls isPaused on a pointer kept from an earlier frame.
bool Registered(const engine::AudioSource* source) {
  const auto& all = engine::AudioSystem::Sources();
  return std::find(all.begin(), all.end(), source) != all.end();
}

}  // namespace

std::unique_ptr<OpenAlAudioOutput> OpenAlAudioOutput::Open(const Settings& settings, std::string& error) {
  // Each early return below destroys this object, and its destructor frees whatever device or
  // context was already made.
  std::unique_ptr<OpenAlAudioOutput> out(new OpenAlAudioOutput(settings));
  if (settings.device == Device::Loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
      return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    out->renderSamples_ = reinterpret_cast<void (*)(ALCdevice_struct*, void*, int)>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !formatSupported || !out->renderSamples_) {
      error = "OpenAL's loopback functions are missing";
      return nullptr;
    }
    out->device_ = openLoopback(nullptr);
    if (!out->device_) {
      error = "OpenAL's loopback device cannot be opened";
      return nullptr;
    }
    if (settings.sampleRate <= 0 ||
        !formatSupported(out->device_, settings.sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      error = "OpenAL's loopback device cannot mix stereo floats at " + std::to_string(settings.sampleRate) + " Hz";
      return nullptr;
    }
    // Plain stereo panning, no head-related filtering: what a test measures per channel.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, settings.sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    out->context_ = alcCreateContext(out->device_, attrs);
  } else {
    out->device_ = alcOpenDevice(nullptr);
    if (!out->device_) {
      error = "no sound device could be opened";
      return nullptr;
    }
    out->context_ = alcCreateContext(out->device_, nullptr);
    ALCint rate = 0;
    // A real device is opened without asking for a rate, so its own rate is read back and replaces
    // the setting.
    alcGetIntegerv(out->device_, ALC_FREQUENCY, 1, &rate);
    if (rate > 0) out->settings_.sampleRate = rate;
  }
  if (!out->context_ || !alcMakeContextCurrent(out->context_)) {
    error = "OpenAL's context cannot be made";
    return nullptr;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  const ALCchar* name = alcGetString(out->device_, ALC_DEVICE_SPECIFIER);
  engine::Debug::Log(std::string("[Audio] sound through OpenAL: ") +
                     (settings.device == Device::Loopback ? "loopback" : (name ? name : "default device")) + " at " +
                     std::to_string(out->settings_.sampleRate) + " Hz");
  return out;
}

OpenAlAudioOutput::~OpenAlAudioOutput() {
  if (context_) {
    alcMakeContextCurrent(context_);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses. The context is then detached before it is destroyed, and the device closes last.
    for (Voice& v : voices_) Release(v);
    voices_.clear();
    for (auto& [file, buffer] : buffers_)
      if (buffer.id) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

const OpenAlAudioOutput::Buffer& OpenAlAudioOutput::BufferFor(const engine::AudioClip& clip) {
  // The entry is made before the file is read, so a clip that fails to load keeps its empty entry:
  // it is warned about once and not read again.
  auto [it, added] = buffers_.try_emplace(clip.file());
  if (!added) return it->second;
  std::string error;
  auto sound = ReadSoundFile(settings_.clipFolder / clip.file(), error);
  if (!sound) {
    engine::Debug::LogWarning("[Audio] the clip " + clip.name() + " stays silent: " + error);
    return it->second;
  }
  // 16-bit data is what every OpenAL takes; more than two channels fold down to one.
  const int channels = sound->channels <= 2 ? sound->channels : 1;
  std::vector<ALshort> pcm;
  pcm.reserve(static_cast<size_t>(sound->frames()) * channels);
  // Clamping comes before scaling, so a sample of 1.2 becomes 32767 instead of overflowing 16
  // bits. Folding down averages the channels, which keeps the sum of many loud channels in range.
  for (long f = 0; f < sound->frames(); ++f) {
    if (channels == sound->channels) {
      for (int c = 0; c < channels; ++c)
        pcm.push_back(static_cast<ALshort>(std::lround(std::clamp(sound->samples[f * channels + c], -1.0f, 1.0f) * 32767)));
    } else {
      float sum = 0;
      for (int c = 0; c < sound->channels; ++c) sum += sound->samples[f * sound->channels + c];
      pcm.push_back(static_cast<ALshort>(std::lround(std::clamp(sum / sound->channels, -1.0f, 1.0f) * 32767)));
    }
  }
  alGenBuffers(1, &it->second.id);
  alBufferData(it->second.id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), sound->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &it->second.id);
    it->second.id = 0;
    engine::Debug::LogWarning("[Audio] the clip " + clip.name() + " stays silent: OpenAL refused its sound");
    return it->second;
  }
  it->second.seconds = sound->seconds();
  return it->second;
}

// Finds the Voice that played this engine voice in the last frame, or null if it is new. Voices
// already marked seen are passed over, so two equal one-shots in one frame cannot claim the same
// source.
OpenAlAudioOutput::Voice* OpenAlAudioOutput::Match(const engine::AudioVoice& from, double frameSeconds) {
  const bool oneShot = from.oneShot;
  Voice* best = nullptr;
  for (Voice& v : voices_) {
    if (v.seen || v.source != from.source || v.oneShot != oneShot || v.file != from.clip->file()) continue;
    if (!oneShot) {
      if (v.clip == from.clip) return &v;
      continue;
    }
    // One-shots of one clip: the one that was where this one is, a frame ago.
    if (v.clip != from.clip || v.position > from.position + 1e-6 || from.position - v.position > frameSeconds + 1e-3) continue;
    // The latest fitting position is the nearest one. With a frame of 0.02 s, a one-shot now at
    // 0.50 accepts old positions from about 0.479 to 0.50, and of 0.48 and 0.49 it takes 0.49.
    if (!best || v.position > best->position) best = &v;
  }
  return best;
}

// Only prepares the source; Update starts it when it finds the state still AL_INITIAL. A clip that
// could not be loaded attaches buffer 0, which means no sound data.
void OpenAlAudioOutput::Start(Voice& voice, const engine::AudioVoice& from) {
  alGenSources(1, &voice.id);
  const Buffer& buffer = BufferFor(*from.clip);
  voice.fileSeconds = buffer.seconds;
  alSourcei(voice.id, AL_BUFFER, static_cast<ALint>(buffer.id));
  // With the clamped inverse model set in Open, a mono sound has a gain of 1/distance: full up to
  // 1 unit, a quarter at 4, and no further drop beyond 500.
  alSourcef(voice.id, AL_REFERENCE_DISTANCE, 1.0f);
  alSourcef(voice.id, AL_MAX_DISTANCE, 500.0f);
  alSourcef(voice.id, AL_ROLLOFF_FACTOR, 1.0f);
}

void OpenAlAudioOutput::Update(Voice& voice, const engine::AudioVoice& from, double frameSeconds) {
  const unsigned id = voice.id;
  alSourcef(id, AL_GAIN, from.gain <= kSilentGain ? 0.0f : from.gain);
  // The blend acts as a switch, not a mix: from 0.5 up the sound sits in the world, below that it
  // sits on the listener, with no distance loss.
  if (from.spatialBlend >= 0.5f) {
    float p[3];
    ToAl(from.worldPosition, p);
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(id, AL_POSITION, p);
  } else {
    const float centre[3] = {0, 0, 0};
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(id, AL_POSITION, centre);
  }
  const double clipLength = from.clip->length();
  // A file shorter than its clip is a loop of the longer piece (music beds).
  const bool fileLoops = from.loop || (voice.fileSeconds > 0 && voice.fileSeconds < clipLength - 0.01);
  alSourcei(id, AL_LOOPING, fileLoops ? AL_TRUE : AL_FALSE);
  // With nothing to play, only the position is tracked, so that Match still recognises the voice
  // next frame.
  if (voice.fileSeconds <= 0) {
    voice.position = from.position;
    return;
  }

  ALint state = AL_INITIAL;
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  // A source is AL_INITIAL only until its first play; one stopped past its file's end reports
  // AL_STOPPED and does not count as fresh.
  const bool fresh = state == AL_INITIAL;
  // A paused voice has not advanced, so no frame time is added to where it should be.
  double expected = voice.paused ? voice.position : voice.position + frameSeconds;
  double jump = from.position - expected;
  // Takes the shorter way round the loop. In a 10 s clip expected at 10.01 and now at 0.01, the
  // jump of -10 becomes 0, so a normal wrap is not taken for a seek.
  if (from.loop && clipLength > 0) jump = Wrap(jump + clipLength / 2, clipLength) - clipLength / 2;
  const bool seek = fresh || std::abs(jump) > kSeekTolerance;
  if (seek) {
    // A looping file repeats inside a longer clip: position 25 with a 10 s file starts at 5.
    const double at = fileLoops ? Wrap(from.position, voice.fileSeconds) : from.position;
    if (at < voice.fileSeconds) {
      alSourcef(id, AL_SEC_OFFSET, static_cast<float>(at));
      // Calling play on a source that is already playing would restart it from the beginning, so a
      // seek during playback only moves the offset.
      if (state != AL_PLAYING) alSourcePlay(id);
      if (at > 0) alSourcef(id, AL_SEC_OFFSET, static_cast<float>(at));
    } else {
      alSourceStop(id);  // past the file's end: the rest of the clip is silent
    }
  } else if (voice.paused) {
    // Resuming without a jump continues from where alSourcePause left the source.
    alSourcePlay(id);
  }
  voice.paused = false;
  voice.position = from.position;
}

void OpenAlAudioOutput::PlaceListener() {
  engine::Camera* camera = engine::Camera::main();
  float position[3] = {0, 0, 0};
  // Without a camera the listener sits at the origin, looking along -z with y up, which is the
  // engine's forward direction after ToAl.
  float orientation[6] = {0, 0, -1, 0, 1, 0};
  if (camera && camera->gameObject()) {
    const engine::Transform* t = camera->transform();
    ToAl(t->position(), position);
    ToAl(t->forward(), orientation);
    ToAl(t->up(), orientation + 3);
  }
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioOutput::Release(Voice& voice) {
  if (voice.id) {
    alSourceStop(voice.id);
    alDeleteSources(1, &voice.id);
  }
  // A zero id makes a second Release do nothing.
  voice.id = 0;
}

void OpenAlAudioOutput::Render(std::span<const engine::AudioVoice> voices, double frameSeconds) {
  alcMakeContextCurrent(context_);
  // The seen marks decide who survives: matching sets them, the pause check below adds to them,
  // and whatever is still unmarked at the end is erased.
  for (Voice& v : voices_) v.seen = false;
  PlaceListener();
  for (const engine::AudioVoice& from : voices) {
    if (!from.clip || from.clip->file().empty()) continue;  // silent for its length
    Voice* voice = Match(from, frameSeconds);
    if (!voice) {
      voices_.push_back(Voice{});
      voice = &voices_.back();
      voice->source = from.source;
      voice->clip = from.clip;
      voice->oneShot = from.oneShot;
      voice->file = from.clip->file();
      voice->position = from.position;
      Start(*voice, from);
    }
    voice->seen = true;
    Update(*voice, from, frameSeconds);
  }
  // A voice no longer heard: its source is paused (kept, to resume where it was) or it ended.
  for (Voice& v : voices_) {
    if (v.seen) continue;
    // A paused voice is kept only while its source still holds the same clip. One-shots are
    // exempt, since their clip need not be the source's own.
    if (v.source && Registered(v.source) && v.source->isPaused() && v.clip &&
        (v.oneShot || v.source->clip().get() == v.clip)) {
      if (!v.paused) alSourcePause(v.id);
      v.paused = true;
      v.seen = true;
    } else {
      Release(v);
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
  MixFrame(frameSeconds);
}

void OpenAlAudioOutput::MixFrame(double frameSeconds) {
  if (settings_.device != Device::Loopback) return;
  // The fraction of a sample frame is carried over, so the mix keeps pace with game time. At 22050
  // Hz and 60 frames per second each step adds 367.5, giving 367 and then 368.
  pendingFrames_ += frameSeconds * settings_.sampleRate;
  const int frames = static_cast<int>(std::floor(pendingFrames_));
  pendingFrames_ -= frames;
  if (frames <= 0) return;
  // Two floats per sample frame, left and right interleaved.
  mix_.resize(static_cast<size_t>(frames) * 2);
  renderSamples_(device_, mix_.data(), frames);
  if (settings_.sink) settings_.sink(mix_);
}

}  // namespace platform
