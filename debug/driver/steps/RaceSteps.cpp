// Steps of the single-player stage: flying a stage with the race driver.
#include <cstdio>
#include <memory>
#include <string>

#include "debug/FlightAutopilot.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Step.h"
#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace driver {
namespace {

constexpr const char* kResultLine = "SingleRaceSceneManager: result: ";
// A scene change into the stage, and the longest race or hunt the driver flies.
constexpr float kStageUpSeconds = 120.0f;
constexpr float kRaceSeconds = 900.0f;

// Flies stage N once it is up, through to its result.
class StageStep : public Step {
 public:
  explicit StageStep(int stage) : stage_(stage) {}

  Status Tick(PlanContext& context) override {
    FlightAutopilot* pilot = context.autopilot();
    if (!pilot) return context.Fail("the race driver is not installed");
    if (!flying_) {
      SingleRaceSceneManager* race = engine::FindObjectOfType<SingleRaceSceneManager>();
      const bool up = race && race->isInit && !race->isRaceEnd && race->stageIDNum == stage_;
      if (!up) {
        if (context.StepSeconds() < kStageUpSeconds) return Status::Running;
        if (race && race->isInit && race->stageIDNum != stage_)
          return context.Fail("stage " + std::to_string(race->stageIDNum) + " is up, not stage " + std::to_string(stage_));
        return context.Fail("waited " + std::to_string(static_cast<int>(kStageUpSeconds)) + " s for stage " +
                            std::to_string(stage_) + " to be up");
      }
      flying_ = true;
      pilot->SetEnabled(true);
    }
    const std::string* result = context.HeardSinceStep(kResultLine);
    if (!result) {
      if (context.StepSeconds() < kStageUpSeconds + kRaceSeconds) return Status::Running;
      pilot->SetEnabled(false);
      return context.Fail("stage " + std::to_string(stage_) + " did not end");
    }
    pilot->SetEnabled(false);
    report_ = "stage " + std::to_string(stage_) + " — " + Summary(result->substr(std::string(kResultLine).size()));
    return Status::Done;
  }

  std::string Report() const override { return report_; }

 private:
  // "time 151.20, rank 1, rings 80%, kills 0 + 0, ..." -> "time 151.20, rank 1" (a race) or
  // "time 151.20, kills 3 + 1" (a hunt, which has no rank).
  static std::string Summary(const std::string& result) {
    auto field = [&](const std::string& name) {
      const size_t at = result.find(name + " ");
      if (at == std::string::npos) return std::string();
      const size_t end = result.find(',', at);
      return result.substr(at, end == std::string::npos ? std::string::npos : end - at);
    };
    const std::string rank = field("rank");
    const bool hunt = rank == "rank 0";
    return field("time") + ", " + (hunt ? field("kills") : rank);
  }

  int stage_;
  bool flying_ = false;
  std::string report_;
};

}  // namespace

DRIVER_STEP("stage", "stage N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto stage = args.Int(0, 1, 20);
  if (!stage) return nullptr;
  return std::make_unique<StageStep>(*stage);
})

}  // namespace driver
