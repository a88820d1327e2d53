// Steps of the driver itself, useful on any screen: pressing what a person sees and waiting.
#include <memory>

#include "debug/driver/PlanContext.h"
#include "debug/driver/PressStep.h"
#include "debug/driver/Responder.h"
#include "debug/driver/Step.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace driver {
namespace {

// Waits a number of game seconds (unscaled: a paused game's time counts).
class WaitSecondsStep : public Step {
 public:
  explicit WaitSecondsStep(float seconds) : seconds_(seconds) {}
  Status Tick(PlanContext& context) override {
    return context.StepSeconds() >= seconds_ ? Status::Done : Status::Running;
  }

 private:
  float seconds_;
};

// Waits until an object of that name is active.
class WaitActiveStep : public Step {
 public:
  WaitActiveStep(std::string name, float seconds) : name_(std::move(name)), seconds_(seconds) {}
  Status Tick(PlanContext& context) override {
    return context.WaitUntil(PlanContext::FindActive(name_) != nullptr, seconds_, "\"" + name_ + "\" to be active");
  }

 private:
  std::string name_;
  float seconds_;
};

// Plays what comes: whichever responder's screen is up first, one after another, until
// nothing it knows has come for a while (or the run's time is up).
class PlayStep : public Step {
 public:
  static constexpr float kIdleSeconds = 30.0f;

  bool Endless() const override { return true; }
  Status Tick(PlanContext& context) override {
    if (!current_) {
      for (const ResponderRegistry::Entry* r : ResponderRegistry::Entries())
        if ((current_ = r->offer(context))) break;
      if (!current_) {
        idle_ += engine::Time::unscaledDeltaTime();
        return idle_ < kIdleSeconds ? Status::Running : Status::Done;
      }
      idle_ = 0.0f;
      context.RestartStep();
    }
    const Status s = current_->Tick(context);
    if (s == Status::Running) return s;
    if (s == Status::Failed) return s;
    const std::string report = current_->Report();
    if (!report.empty()) context.Log(report);
    ++played_;
    current_.reset();
    return Status::Running;
  }
  std::string Report() const override {
    return "played " + std::to_string(played_) + " screens; nothing more came for " +
           std::to_string(static_cast<int>(kIdleSeconds)) + " s";
  }

 private:
  std::unique_ptr<Step> current_;
  int played_ = 0;
  float idle_ = 0.0f;
};

}  // namespace

DRIVER_STEP("play", "play", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<PlayStep>();
})

// The dialogs' OK button, whenever one is up.
DRIVER_RESPONDER("dialog", 50, [](PlanContext&) -> std::unique_ptr<Step> {
  if (!PlanContext::FindActive("DialogOKButton")) return nullptr;
  auto step = std::make_unique<PressStep>(Target::Named("DialogOKButton"), "dialog ok", 5.0f);
  step->UntilGone(5.0f);
  return step;
})

DRIVER_STEP("press", "press TEXT | press name NAME | press path A/B/C",
            [](StepArgs& args) -> std::unique_ptr<Step> {
              if (!args.Count(1, 2)) return nullptr;
              if (args.size() == 1) return std::make_unique<PressStep>(Target::Showing(args[0]));
              auto by = args.OneOf(0, {"name", "path"});
              if (!by) return nullptr;
              return std::make_unique<PressStep>(*by == 0 ? Target::Named(args[1]) : Target::AtPath(args[1]));
            })

DRIVER_STEP("wait", "wait SECONDS | wait active NAME [SECONDS]", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 3)) return nullptr;
  if (args[0] == "active") {
    if (!args.Count(2, 3)) return nullptr;
    float seconds = PressStep::kScreenSeconds;
    if (args.size() == 3) {
      auto s = args.Float(2);
      if (!s) return nullptr;
      seconds = *s;
    }
    return std::make_unique<WaitActiveStep>(args[1], seconds);
  }
  if (!args.Count(1, 1)) return nullptr;
  auto seconds = args.Float(0);
  if (!seconds) return nullptr;
  if (*seconds < 0) return args.Refuse("a wait cannot be negative");
  return std::make_unique<WaitSecondsStep>(*seconds);
})

}  // namespace driver
