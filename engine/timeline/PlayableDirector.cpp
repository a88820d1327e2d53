/*
 * Moves a play head along a timeline and applies what it passes: objects shown or hidden, animator
 * states played, signals raised. Update feeds frame time to Advance, which evaluates the tracks,
 * stores the new time and only then raises signals, so reactions see the current state. The tracks
 * are parallel lists matched by index, and names are looked up only for bindings. started_ marks
 * whether the current pass has had its first evaluation, which decides clip entry and whether a
 * signal exactly at the starting time counts.
 */
#include "engine/timeline/PlayableDirector.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"

namespace engine {
namespace {
// Lets the parallel track lists differ in length: a missing entry reads as the fallback.
template <class T>
T At(const std::vector<T>& v, int i, T fallback) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : fallback;
}
}  // namespace

void PlayableDirector::Awake() {
  if (playOnAwake) Play();
}

void PlayableDirector::Play() {
  if (state_ == PlayState::Playing) return;
  // A head at or past the end starts over; otherwise play goes on from the current time.
  if (time_ >= duration) time_ = 0;
  state_ = PlayState::Playing;
  started_ = false;
}

void PlayableDirector::Pause() { state_ = PlayState::Paused; }

// Unlike Play, leaves time_ and started_ alone, so a clip already under the head is not entered
// again.
void PlayableDirector::Resume() { state_ = PlayState::Playing; }

void PlayableDirector::Stop() {
  state_ = PlayState::Paused;
  time_ = 0;
  started_ = false;
  ResetTracks();
}

int PlayableDirector::TrackIndex(const std::string& streamName) const {
  for (size_t i = 0; i < trackNames.size(); ++i)
    if (trackNames[i] == streamName) return static_cast<int>(i);
  // No track has that name; where names repeat, the first match wins.
  return -1;
}

std::vector<PlayableDirector::Output> PlayableDirector::outputs() const {
  std::vector<Output> out;
  for (size_t i = 0; i < trackNames.size(); ++i) out.push_back({trackNames[i], At(trackKinds, static_cast<int>(i), std::string())});
  return out;
}

bool PlayableDirector::SetGenericBinding(const std::string& streamName, GameObject* target) {
  const int i = TrackIndex(streamName);
  if (i < 0) return false;
  // Grown to one slot per track before the write, since the list may be shorter than the track
  // names.
  if (bindings.size() < trackNames.size()) bindings.resize(trackNames.size());
  bindings[static_cast<size_t>(i)] = Ref<GameObject>(target);
  return true;
}

GameObject* PlayableDirector::GetGenericBinding(const std::string& streamName) const {
  const int i = TrackIndex(streamName);
  return i >= 0 && static_cast<size_t>(i) < bindings.size() ? bindings[static_cast<size_t>(i)].get() : nullptr;
}

// Hides the objects bound to Activation tracks; other kinds and unbound tracks are left as they
// are.
void PlayableDirector::ResetTracks() {
  for (size_t i = 0; i < trackNames.size(); ++i) {
    if (At(trackKinds, static_cast<int>(i), std::string()) != "Activation") continue;
    if (GameObject* go = i < bindings.size() ? bindings[i].get() : nullptr) go->SetActive(false);
  }
}

void PlayableDirector::RaiseSignals(double from, double to, bool includeFrom) {
  // Held locally because a reaction can destroy this director; the flag must be checked before any
  // member is touched again.
  const auto self = life();
  for (size_t i = 0; i < signalTimes.size(); ++i) {
    const double s = signalTimes[i];
    // The span excludes its start and includes its end, so a signal on the border of two steps is
    // raised once. With steps 0 to 1 and 1 to 2, a signal at 1 belongs to the first. includeFrom
    // lets the first step of a pass raise a signal at 0.
    if ((s > from || (includeFrom && s == from)) && s <= to && i < signalEvents.size()) {
      signalEvents[i].Invoke(gameObject()->name() + ".signal" + std::to_string(i));
      // A reaction may stop, replay or destroy the timeline.
      if (!self->alive || state_ != PlayState::Playing) return;
    }
  }
}

void PlayableDirector::Evaluate(double from, double t) {
  for (size_t i = 0; i < trackNames.size(); ++i) {
    const int k = static_cast<int>(i);
    const std::string kind = At(trackKinds, k, std::string());
    GameObject* bound = i < bindings.size() ? bindings[i].get() : nullptr;
    if (!bound) continue;
    // A track without clip times covers the whole timeline.
    const double start = At(clipStarts, k, 0.0f), end = At(clipEnds, k, duration);
    const bool inside = t >= start && t < end;
    if (kind == "Activation") {
      // Calls SetActive only on a change, not on every step.
      if (bound->activeSelf() != inside) bound->SetActive(inside);
    } else if (kind == "Animation") {
      // Entry needs the head inside now and outside before, or a first evaluation. For a clip from
      // 1 to 2, a step from 0.9 to 1.1 enters it and the next step, from 1.1, does not.
      const bool entered = inside && (!started_ || from < start || from >= end);
      const std::string state = At(clipStates, k, std::string());
      // Inactive children are searched too, through the true argument.
      if (entered && !state.empty())
        if (auto* animator = bound->GetComponentInChildren<Animator>(true)) animator->Play(state);
    }
  }
}

void PlayableDirector::Advance(double seconds) {
  if (state_ != PlayState::Playing) return;
  const auto self = life();
  double from = time_;
  double to = time_ + seconds;
  // Read before started_ is set below, because RaiseSignals needs to know whether this was the
  // pass's first step.
  const bool first = !started_;
  if (to < duration || extrapolationMode == DirectorWrapMode::Hold) {
    // A held head stays at the end and keeps Playing; later steps run from the end to the end, so
    // no signal is raised again.
    if (extrapolationMode == DirectorWrapMode::Hold && to > duration) to = duration;
    Evaluate(from, to);
    started_ = true;
    // Stored before the signals, so a reaction that stops or moves the head is not overwritten.
    time_ = to;
    RaiseSignals(from, to, first);
    return;
  }
  // The end of a pass.
  Evaluate(from, duration);
  started_ = true;
  time_ = duration;
  RaiseSignals(from, duration, first);
  // A signal may have ended playback or destroyed the director; the pass is then not counted and
  // no new one starts.
  if (!self->alive || state_ != PlayState::Playing) return;
  ++passes_;
  if (extrapolationMode == DirectorWrapMode::None) {
    Stop();
    return;
  }
  // Loop: the new pass starts at once, its signals from 0 on.
  double rest = to - duration;
  while (duration > 0 && rest >= duration) rest -= duration;
  // The time left over carries into the new pass: with duration 2, a head at 1.9 stepped by 0.3
  // reaches 2.2 and goes on at 0.2. Clearing started_ lets a clip under the head be entered again.
  time_ = 0;
  started_ = false;
  Evaluate(0, rest);
  started_ = true;
  time_ = rest;
  RaiseSignals(0, rest, true);
}

void PlayableDirector::Update() {
  Advance(timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void PlayableDirector::Fields(Archive& ar) {
  ar("duration", duration);
  ar("trackNames", trackNames);
  ar("trackKinds", trackKinds);
  ar("clipStarts", clipStarts);
  ar("clipEnds", clipEnds);
  ar("clipStates", clipStates);
  ar("signalTimes", signalTimes);
  // Sized from the times just read, so the loop below loads one event list per signal, under the
  // keys signal0, signal1 and so on.
  if (ar.reading()) signalEvents.resize(signalTimes.size());
  for (size_t i = 0; i < signalEvents.size(); ++i) signalEvents[i].Fields(ar, "signal" + std::to_string(i));
  ar("bindings", bindings);
  ar("playOnAwake", playOnAwake);
  ar("extrapolationMode", extrapolationMode);
  ar("timeUpdateMode", timeUpdateMode);
}

namespace {
// Offers Play, Stop and Pause as named event operations; each ignores its event argument.
const auto kPlay = EventOperationOf<PlayableDirector>("PlayableDirector", "Play",
                                                      [](PlayableDirector& d, const EventArgument&) { d.Play(); });
const auto kStop = EventOperationOf<PlayableDirector>("PlayableDirector", "Stop",
                                                      [](PlayableDirector& d, const EventArgument&) { d.Stop(); });
const auto kPause = EventOperationOf<PlayableDirector>("PlayableDirector", "Pause",
                                                       [](PlayableDirector& d, const EventArgument&) { d.Pause(); });
}  // namespace

ENGINE_REGISTER_COMPONENT(PlayableDirector)

}  // namespace engine
