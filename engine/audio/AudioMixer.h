#pragma once
// The audio mixer: a tree of groups that sources are routed to, and exposed parameters
// (volumes in decibels) that the game sets by name.
//
// Document form (assets/audio/<name>.json):
//   { "groups": [ { "name": "Master", "volumeParameter": "MasterVolume" },
//                 { "name": "SE", "parent": "Master", "volumeParameter": "SEVolume" } ] }
// Every exposed parameter starts at 0 dB.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer* mixer() const { return mixer_; }
  // The exposed parameter that sets this group's volume, or "".
  const std::string& volumeParameter() const { return volumeParameter_; }
  // Linear gain of this group including its parents (1 at 0 dB).
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixerGroup* parent_ = nullptr;
  AudioMixer* mixer_ = nullptr;
  std::string volumeParameter_;
};

class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Reads a mixer document; logs and gives nullptr when it is missing or malformed.
  static std::shared_ptr<AudioMixer> Load(const std::string& assetPath);
  static std::shared_ptr<AudioMixer> Parse(std::string_view json, std::string name);

  const std::string& name() const { return name_; }

  // Adds a group (its parent must exist already, or be "" for a root). Exposing a volume
  // parameter creates it at 0 dB.
  AudioMixerGroup* AddGroup(const std::string& name, const std::string& parent = {},
                            const std::string& volumeParameter = {});
  AudioMixerGroup* FindGroup(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Exposed parameters. SetFloat and GetFloat fail (false) for a name that is not exposed.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;
  std::optional<float> GetFloat(std::string_view parameter) const;
  void ExposeParameter(const std::string& parameter, float initial = 0.0f);

  static float DecibelToLinear(float db);

 private:
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace engine
