#pragma once
// What a step has at hand while it is ticked: the pointer, the race driver, waiting helpers,
// the talk choices and the log. Steps read the game's state freely but change it only
// through the simulated headset and controllers.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <string_view>

#include "debug/driver/Pointer.h"
#include "debug/driver/Status.h"
#include "engine/Object.h"

class FlightAutopilot;

namespace engine {
class GameObject;
}

namespace driver {

class PlanContext {
 public:
  Pointer& pointer() { return pointer_; }
  // The race driver: it flies while switched on (stage steps switch it on for the race and
  // off after it); nullptr before the runner has installed it.
  FlightAutopilot* autopilot() const;

  // One log line, "driver: " + text.
  void Log(std::string_view text) const;
  // Records why the current step failed and returns Failed.
  Status Fail(std::string why);
  const std::string& failure() const { return failure_; }

  // Game seconds (unscaled: a paused game counts) since the current step began, and its line.
  float StepSeconds() const { return stepSeconds_; }
  int Line() const { return line_; }

  // Ticks a press with the pointer; a failed press fails the step with the press's reason.
  Status Run(Press& press);
  // Running until `ready`, Done once it holds; Failed ("waited 30 s for the result board")
  // when the step has run `seconds` without it.
  Status WaitUntil(bool ready, float seconds, std::string_view what);

  // The latest line the game logged since the current step began that starts with
  // `prefix`, nullptr when there is none (the game's own reports, "SingleRaceSceneManager:
  // result: ..."; the developer log must be on, as it is in development builds).
  const std::string* HeardSinceStep(std::string_view prefix) const;

  // Whether the plan's next step acts during a race (Step::InRace).
  bool NextStepInRace() const { return nextInRace_; }

  // State that several steps share for the length of the plan (the race being flown), one
  // object per type, made on first use.
  template <class T>
  T& Shared() {
    auto& slot = shared_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // The active object of that name, nullptr when there is none.
  static engine::GameObject* FindActive(std::string_view name);

  // Talk choices given beside the plan (--choices), taken in order; the first choice (0)
  // once they run out.
  void SetChoices(std::deque<int> choices) { choices_ = std::move(choices); }
  int NextChoice();

  // Starts the step's clock and its share of the log again, for a step that plays other
  // steps one after another.
  void RestartStep() { BeginStep(line_, false); }

  // The runner's side.
  void BeginStep(int line, bool nextInRace);
  void AddTime(float unscaledSeconds) { stepSeconds_ += unscaledSeconds; }
  void SetAutopilot(FlightAutopilot* pilot);
  void StartListening();
  void StopListening();

 private:
  Pointer pointer_;
  std::string failure_;
  float stepSeconds_ = 0.0f;
  int line_ = 0;
  std::deque<int> choices_;
  struct Heard {
    long serial;
    std::string text;
  };
  static constexpr size_t kHeardLines = 512;
  std::deque<Heard> heard_;
  long heardSerial_ = 0;
  long stepFirstSerial_ = 0;
  int sink_ = 0;
  bool nextInRace_ = false;
  std::map<std::type_index, std::shared_ptr<void>> shared_;
  engine::Ref<FlightAutopilot> autopilot_;
};

// A wait with its own clock, for steps made of several waits.
class Wait {
 public:
  Wait(std::string what, float seconds) : what_(std::move(what)), seconds_(seconds) {}
  // Done (and stays so) once `ready`; Failed after `seconds` of ticks without it.
  Status Tick(PlanContext& context, bool ready);

 private:
  std::string what_;
  float seconds_;
  float elapsed_ = 0.0f;
  Status status_ = Status::Running;
};

}  // namespace driver
