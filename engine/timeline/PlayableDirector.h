#pragma once
// Timelines as data, and the player that runs them. A timeline (its asset, designers' data on
// the director) has a length and named tracks:
//   - "Animation": while the play head is within the track's clip [start, end) the animator
//     bound to the track plays the clip's state (entered once each time the clip begins);
//   - "Activation": the bound object is shown exactly while the play head is within the clip;
//   - "Signal": markers at set times, each raising its event list once per pass.
// The director plays, pauses and stops the timeline on scaled or unscaled time; at the end it
// stops (None), holds the last frame playing (Hold) or starts a new pass (Loop). Each track is
// an output whose stream name is the track's name; bindings are set by that name.
#include <string>
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/events/EventList.h"

namespace engine {

enum class PlayState { Paused = 0, Playing = 1 };
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class DirectorUpdateMode { GameTime = 1, UnscaledGameTime = 2 };

class PlayableDirector : public Component {
 public:
  struct Output {
    std::string streamName;
    std::string kind;  // "Animation", "Activation" or "Signal"
  };

  // The asset.
  float duration = 0;
  std::vector<std::string> trackNames;
  std::vector<std::string> trackKinds;
  std::vector<float> clipStarts;
  std::vector<float> clipEnds;
  std::vector<std::string> clipStates;  // Animation tracks: the state their clip plays
  std::vector<float> signalTimes;
  std::vector<EventList> signalEvents;  // one per signal time

  // The director.
  std::vector<Ref<GameObject>> bindings;  // one per track
  bool playOnAwake = false;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

  void Play();
  void Pause();
  void Resume();
  // Back to the start, not playing.
  void Stop();
  PlayState state() const { return state_; }
  double time() const { return time_; }
  void SetTime(double t) { time_ = t; }
  int passCount() const { return passes_; }

  std::vector<Output> outputs() const;
  // Binds the first output whose stream name is `streamName`; false when there is none.
  bool SetGenericBinding(const std::string& streamName, GameObject* target);
  GameObject* GetGenericBinding(const std::string& streamName) const;

  void Awake() override;
  void Update() override;
  // Advances the play head by `seconds` (the frame's work, for an owner that steps it).
  void Advance(double seconds);
  void Fields(Archive& ar) override;

 private:
  int TrackIndex(const std::string& streamName) const;
  // Tracks at play-head `t`; `entering` clips started within (from, t].
  void Evaluate(double from, double t);
  void RaiseSignals(double from, double to, bool includeFrom);
  void ResetTracks();
  PlayState state_ = PlayState::Paused;
  double time_ = 0;
  int passes_ = 0;
  bool started_ = false;  // the current pass has evaluated its first frame
};

}  // namespace engine
