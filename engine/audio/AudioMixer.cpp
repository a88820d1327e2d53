/*
 * Holds a tree of mixer groups and a table of named decibel values, and turns them into linear
 * gains. A group stores only the name of its volume parameter, so a gain is looked up afresh on
 * each request and follows later SetFloat calls. Documents are parsed into the same AddGroup calls
 * that code can make.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

// Multiplies the gains from this group up to its root, which equals adding their decibels: -20 dB
// under a parent at -20 dB gives 0.1 x 0.1 = 0.01. A group without a parameter counts as 1.
float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) {
    if (!g->volumeParameter_.empty() && g->mixer_) {
      if (auto db = g->mixer_->GetFloat(g->volumeParameter_)) gain *= AudioMixer::DecibelToLinear(*db);
    }
  }
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

float AudioMixer::DecibelToLinear(float db) {
  // -80 dB is the mixer's floor: silence.
  if (!std::isfinite(db) || db <= -80.0f) return 0.0f;
  // Amplitude scale: 0 dB gives 1, -20 dB gives 0.1 and 20 dB gives 10.
  return std::pow(10.0f, db / 20.0f);
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, const std::string& parent,
                                      const std::string& volumeParameter) {
  // Names must be unique across the whole mixer, not just under one parent, since groups are found
  // by name alone.
  if (FindGroup(name)) return nullptr;
  AudioMixerGroup* parentGroup = nullptr;
  if (!parent.empty()) {
    parentGroup = FindGroup(parent);
    if (!parentGroup) return nullptr;
  }
  auto group = std::make_unique<AudioMixerGroup>();
  group->name_ = name;
  group->parent_ = parentGroup;
  group->mixer_ = this;
  group->volumeParameter_ = volumeParameter;
  if (!volumeParameter.empty()) ExposeParameter(volumeParameter);
  // Groups are held by pointer, so growing the list does not move them and the parent links and
  // returned pointers stay valid.
  groups_.push_back(std::move(group));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

void AudioMixer::ExposeParameter(const std::string& parameter, float initial) {
  // Does nothing when the parameter exists, so a second group sharing it keeps the value already
  // set.
  parameters_.emplace(parameter, initial);
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  value = it->second;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  float v = 0;
  if (!GetFloat(parameter, v)) return std::nullopt;
  return v;
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view text, std::string name) {
  // Parsing is told not to throw; bad text yields a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("groups") || !doc["groups"].is_array()) {
    Debug::LogError("audio mixer '" + name + "': not a mixer document");
    return nullptr;
  }
  auto mixer = std::make_shared<AudioMixer>(name);
  for (const auto& g : doc["groups"]) {
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
      Debug::LogError("audio mixer '" + name + "': a group has no name");
      return nullptr;
    }
    std::string parent = g.value("parent", std::string());
    std::string parameter = g.value("volumeParameter", std::string());
    // Groups are added in document order, so a parent must be listed before its children. One
    // rejected group fails the whole document.
    if (!mixer->AddGroup(g["name"].get<std::string>(), parent, parameter)) {
      Debug::LogError("audio mixer '" + name + "': group '" + g["name"].get<std::string>() +
                      "' is a duplicate or names a missing parent");
      return nullptr;
    }
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& assetPath) {
  auto text = Files::ReadAll(Application::AssetsPath() / (assetPath + ".json"));
  if (!text) {
    Debug::LogError("audio mixer not found: " + assetPath);
    return nullptr;
  }
  return Parse(*text, assetPath);
}

}  // namespace engine
