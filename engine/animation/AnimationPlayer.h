#pragma once
// A player of named animation states on an Animator (the object's own unless one is set): one
// state plays at a time, from its start to its end over its length (the Animator's
// "stateLengths", 1 s when not given), on scaled time or on unscaled time. A cross-fade
// starts the new state at once and fades the old one out over the given seconds, during
// which both play. Every state keeps its normalised time: 0 before it was ever played, its
// last value after it stopped.
#include <map>
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/animation/Animator.h"

namespace engine {

class AnimationPlayer : public Component {
 public:
  // Designers' data.
  Ref<Animator> animator;
  bool unscaledTime = false;
  // Played when the object is shown; none when empty.
  std::string playOnEnable;

  void Play(const std::string& state);
  void CrossFade(const std::string& state, float seconds);
  // Stops every state where it stands.
  void Stop();

  // Some state is still before its end.
  bool IsPlaying() const;
  bool IsPlaying(const std::string& state) const;
  float NormalizedTime(const std::string& state) const;
  // The weight of a state: 1 while it plays alone, between 0 and 1 during a cross-fade.
  float Weight(const std::string& state) const;
  // The last state started; empty before the first.
  const std::string& CurrentState() const { return current_; }
  float Length(const std::string& state) const;

  // Advances the playing states by `deltaTime` seconds (the frame's Update does this).
  void Advance(float deltaTime);

  void OnEnable() override;
  void Update() override;
  void Fields(Archive& ar) override;

 private:
  struct StateTime {
    double time = 0;
    bool playing = false;
    float weight = 0;
    float fadePerSecond = 0;  // weight change per second; 0 when not fading
  };
  Animator* TheAnimator() const;
  StateTime& StartState(const std::string& state);
  std::map<std::string, StateTime> states_;
  std::string current_;
};

}  // namespace engine
