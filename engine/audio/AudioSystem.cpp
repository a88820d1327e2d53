#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

struct State {
  std::vector<AudioSource*> sources;
  std::map<int, std::function<void()>> hooks;
  int nextHook = 1;
  std::unique_ptr<AudioOutput> output = std::make_unique<SilentAudioOutput>();
};

State& S() { return detail::Local<State>(); }

[[maybe_unused]] const int kAudioStep =
    Engine::AddEngineSystem(EngineSystem::Audio, Phase::AudioDrain, "audio", [] { AudioSystem::Step(); });

}  // namespace

// The step is registered with the engine at start-up; nothing is left to install.
void AudioSystem::EnsureInstalled() {}

void AudioSystem::Register(AudioSource* source) {
  EnsureInstalled();
  S().sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(S().sources, source); }

const std::vector<AudioSource*>& AudioSystem::Sources() { return S().sources; }

int AudioSystem::AddDrainHook(std::function<void()> hook) {
  EnsureInstalled();
  int id = S().nextHook++;
  S().hooks.emplace(id, std::move(hook));
  return id;
}

void AudioSystem::RemoveDrainHook(int id) { S().hooks.erase(id); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  S().output = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

AudioOutput& AudioSystem::Output() { return *S().output; }

std::vector<AudioVoice> AudioSystem::CollectVoices() {
  std::vector<AudioVoice> voices;
  for (AudioSource* src : S().sources) {
    if (!src->isPlaying()) continue;
    float groupGain = src->outputAudioMixerGroup() ? src->outputAudioMixerGroup()->EffectiveGain() : 1.0f;
    float base = src->mute ? 0.0f : src->volume * groupGain;
    Vector3 where = src->gameObject() ? src->transform()->position() : Vector3{};
    if (src->clipPlaying()) {
      voices.push_back(AudioVoice{src, src->clip().get(), src->time(), base, src->spatialBlend, where, src->loop,
                                  src->outputAudioMixerGroup()});
    }
    for (const auto& shot : src->oneShots()) {
      voices.push_back(AudioVoice{src, shot.clip.get(), shot.position, base * shot.volumeScale, src->spatialBlend,
                                  where, false, src->outputAudioMixerGroup()});
    }
  }
  return voices;
}

void AudioSystem::Step() {
  const double dt = Time::unscaledDeltaTime();
  const int frame = Time::frameCount();
  auto sources = S().sources;  // hooks may create or destroy sources
  for (AudioSource* src : sources)
    if (std::find(S().sources.begin(), S().sources.end(), src) != S().sources.end()) src->AdvanceClock(dt, frame);
  auto hooks = S().hooks;
  for (auto& [id, hook] : hooks)
    if (S().hooks.count(id)) hook();
  auto voices = CollectVoices();
  S().output->Render(voices, dt);
}

}  // namespace engine
