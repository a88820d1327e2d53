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
  // Goes up as a source leaves, so that a step knows when its copy may hold one that left.
  unsigned removals = 0;
  // Held by pointer: a hook that removes itself is kept alive until it returns.
  std::map<int, std::shared_ptr<std::function<void()>>> hooks;
  int nextHook = 1;
  // Scratch of the step, kept for its capacity.
  std::vector<AudioSource*> stepSources;
  std::vector<int> stepHooks;
  std::vector<AudioVoice> stepVoices;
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

void AudioSystem::Unregister(AudioSource* source) {
  State& s = S();
  if (std::erase(s.sources, source) > 0) ++s.removals;
}

const std::vector<AudioSource*>& AudioSystem::Sources() { return S().sources; }

int AudioSystem::AddDrainHook(std::function<void()> hook) {
  EnsureInstalled();
  int id = S().nextHook++;
  S().hooks.emplace(id, std::make_shared<std::function<void()>>(std::move(hook)));
  return id;
}

void AudioSystem::RemoveDrainHook(int id) { S().hooks.erase(id); }

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  S().output = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

AudioOutput& AudioSystem::Output() { return *S().output; }

namespace {
void CollectVoicesInto(std::vector<AudioVoice>& voices) {
  voices.clear();
  for (AudioSource* src : S().sources) {
    if (!src->isPlaying()) continue;
    float groupGain = src->outputAudioMixerGroup() ? src->outputAudioMixerGroup()->EffectiveGain() : 1.0f;
    float base = src->mute ? 0.0f : src->volume * groupGain;
    Vector3 where = src->gameObject() ? src->transform()->position() : Vector3{};
    if (src->clipPlaying()) {
      voices.push_back(AudioVoice{src, src->clip().get(), src->time(), base, src->spatialBlend, where, src->loop,
                                  src->outputAudioMixerGroup(), false});
    }
    for (const auto& shot : src->oneShots()) {
      voices.push_back(AudioVoice{src, shot.clip.get(), shot.position, base * shot.volumeScale, src->spatialBlend,
                                  where, false, src->outputAudioMixerGroup(), true});
    }
  }
}
}  // namespace

std::vector<AudioVoice> AudioSystem::CollectVoices() {
  std::vector<AudioVoice> voices;
  CollectVoicesInto(voices);
  return voices;
}

void AudioSystem::Step() {
  const double dt = Time::unscaledDeltaTime();
  const int frame = Time::frameCount();
  auto& state = S();
  // Copies: a clock or a hook may create or destroy sources and hooks.
  auto& sources = state.stepSources;
  sources.assign(state.sources.begin(), state.sources.end());
  const unsigned removals = state.removals;
  for (AudioSource* src : sources)
    if (state.removals == removals || std::find(state.sources.begin(), state.sources.end(), src) != state.sources.end())
      src->AdvanceClock(dt, frame);
  auto& ids = state.stepHooks;
  ids.clear();
  for (auto& [id, hook] : state.hooks) ids.push_back(id);
  for (int id : ids)
    if (auto it = state.hooks.find(id); it != state.hooks.end()) {
      std::shared_ptr<std::function<void()>> hook = it->second;
      (*hook)();
    }
  if (state.output->HearsVoices()) CollectVoicesInto(state.stepVoices);
  else state.stepVoices.clear();
  state.output->Render(state.stepVoices, dt);
}

}  // namespace engine
