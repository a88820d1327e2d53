#pragma once
// Plays a plan: ticks its steps in order, one at a time, each frame until it is done or has
// failed. Each finished step is one log line ("driver: " and the step's report); the first
// failed step ends the plan, and the end is a summary line (steps done, failures, game time,
// wall time). With `quitWhenDone` the game is asked to quit at the end.
//
// It lives beside the race driver under the game manager, in the instance scene, so it
// outlives every scene change. It never moves objects or calls handlers: the steps act
// through the simulated headset and controllers only.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "debug/driver/Plan.h"
#include "debug/driver/PlanContext.h"
#include "engine/Component.h"

namespace driver {

class PlanRunner : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PlanRunner";
  // Game time a step may take before the run calls it stuck: the longest step, a race with its
  // result board and rewards, takes about six minutes.
  static constexpr double kStepLimitSeconds = 1200.0;
  // Exit status of a run whose plan failed or did not finish.
  static constexpr int kFailedExitStatus = 3;

  struct Settings {
    uint32_t seed = 1;          // the race driver's variations
    std::deque<int> choices;    // talk choices (--choices)
    bool quitWhenDone = true;
  };

  // Adds the runner (and the race driver, switched off) to the instance scene.
  static PlanRunner* Install(Plan plan, Settings settings);
  static PlanRunner* Find();

  bool finished() const { return finished_; }
  bool failed() const { return !failures_.empty(); }
  int stepsDone() const { return done_; }
  int stepCount() const { return static_cast<int>(plan_.lines.size()); }
  // "line 3 (press "OK"): cannot press "OK": it has no collider"
  const std::vector<std::string>& failures() const { return failures_; }
  int exitStatus() const { return finished_ && !failed() ? 0 : kFailedExitStatus; }
  PlanContext& context() { return context_; }

  // Ends a plan that has not finished (the run's time is up): the current step fails with
  // `why`.
  void Stop(const std::string& why);

  void Update() override;
  void OnDestroy() override { context_.StopListening(); }

 private:
  void BeginStep(size_t index);
  void Fail(const PlanLine& line, const std::string& why);
  void Finish();

  Plan plan_;
  Settings settings_;
  PlanContext context_;
  size_t index_ = 0;
  bool begun_ = false;
  bool finished_ = false;
  int done_ = 0;
  std::vector<std::string> failures_;
  double startTime_ = 0.0;
  double stepStart_ = 0.0;
  std::chrono::steady_clock::time_point startWall_;
};

}  // namespace driver
