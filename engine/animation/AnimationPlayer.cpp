/*
 * Keeps a clock and a weight for each state it has started, and hands the start on to the
 * Animator. Play and CrossFade both go through StartState; Update then calls Advance, which moves
 * the clocks and fades and stops a state at its end. The Animator runs a clock of its own, so Stop
 * here does not stop it.
 */
#include "engine/animation/AnimationPlayer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

Animator* AnimationPlayer::TheAnimator() const {
  if (Animator* a = animator.get()) return a;
  return GetComponent<Animator>();
}

float AnimationPlayer::Length(const std::string& state) const {
  if (Animator* a = TheAnimator()) {
    auto it = a->stateLengths.find(state);
    // A zero or negative length counts as not given, so NormalizedTime never divides by zero.
    if (it != a->stateLengths.end() && it->second > 0) return it->second;
  }
  return 1.0f;
}

AnimationPlayer::StateTime& AnimationPlayer::StartState(const std::string& state) {
  StateTime& s = states_[state];
  s.time = 0;
  s.playing = true;
  current_ = state;
  if (Animator* a = TheAnimator()) a->Play(state);
  return s;
}

void AnimationPlayer::Play(const std::string& state) {
  // A hard cut: the others drop to weight 0 but keep their time, so NormalizedTime still answers
  // for them.
  for (auto& [name, s] : states_) {
    s.playing = false;
    s.weight = 0;
    s.fadePerSecond = 0;
  }
  StateTime& s = StartState(state);
  s.weight = 1;
}

void AnimationPlayer::CrossFade(const std::string& state, float seconds) {
  if (seconds <= 0) {
    Play(state);
    return;
  }
  const float rate = 1.0f / seconds;
  // Fading over 0.5 s gives a rate of 2, so a weight of 1 is gone in 0.5 s and one of 0.5 in 0.25
  // s.
  for (auto& [name, s] : states_)
    if (name != state && s.playing) s.fadePerSecond = -rate;
  // Read before StartState marks the state as playing. A state still playing fades on from its
  // present weight; one that has ended starts from 0, whatever weight it kept.
  const float from = states_.count(state) && states_[state].playing ? states_[state].weight : 0.0f;
  StateTime& s = StartState(state);
  s.weight = from;
  s.fadePerSecond = rate;
}

void AnimationPlayer::Stop() {
  for (auto& [name, s] : states_) {
    s.playing = false;
    s.fadePerSecond = 0;
  }
}

bool AnimationPlayer::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& kv) { return kv.second.playing; });
}

bool AnimationPlayer::IsPlaying(const std::string& state) const {
  auto it = states_.find(state);
  return it != states_.end() && it->second.playing;
}

float AnimationPlayer::NormalizedTime(const std::string& state) const {
  auto it = states_.find(state);
  if (it == states_.end()) return 0.0f;
  return static_cast<float>(it->second.time / Length(state));
}

float AnimationPlayer::Weight(const std::string& state) const {
  auto it = states_.find(state);
  return it == states_.end() ? 0.0f : it->second.weight;
}

void AnimationPlayer::Advance(float deltaTime) {
  for (auto& [name, s] : states_) {
    if (!s.playing) continue;
    s.time += deltaTime;
    if (s.fadePerSecond != 0) {
      s.weight = std::clamp(s.weight + s.fadePerSecond * deltaTime, 0.0f, 1.0f);
      if (s.weight >= 1.0f || s.weight <= 0.0f) s.fadePerSecond = 0;
      if (s.weight <= 0.0f) s.playing = false;
    }
    const double length = Length(name);
    if (s.time >= length) {
      // Pinned to the length, so a finished state reads a normalised time of 1 even when the frame
      // overshoots.
      s.time = length;
      s.playing = false;
    }
  }
}

void AnimationPlayer::OnEnable() {
  if (!playOnEnable.empty()) Play(playOnEnable);
}

void AnimationPlayer::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void AnimationPlayer::Fields(Archive& ar) {
  ar("animator", animator);
  ar("unscaledTime", unscaledTime);
  ar("playOnEnable", playOnEnable);
}

ENGINE_REGISTER_COMPONENT(AnimationPlayer)

}  // namespace engine
