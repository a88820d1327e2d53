#pragma once
// The step most screens need: wait until the target shows (its screen is up), then press it
// with the pointer. A target that does not show within `screenSeconds` fails the step with
// what was found of it; one that shows but cannot be pressed fails after the pointer's reach
// time.
#include <string>

#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"

namespace driver {

class PressStep : public Step {
 public:
  static constexpr float kScreenSeconds = 60.0f;

  // `report` is the finished step's log line (default: pressed and the target).
  explicit PressStep(Target target, std::string report = {}, float screenSeconds = kScreenSeconds)
      : target_(target), report_(std::move(report)), screenSeconds_(screenSeconds), press_(std::move(target)) {}

  // After the press, waits up to `seconds` for the pressed object to go (a dialog closing);
  // fails if it stays.
  PressStep& UntilGone(float seconds) {
    goneSeconds_ = seconds;
    return *this;
  }

  Status Tick(PlanContext& context) override;
  std::string Report() const override { return report_.empty() ? "pressed " + target_.Describe() : report_; }

 private:
  Target target_;
  std::string report_;
  float screenSeconds_;
  float waited_ = 0.0f;
  bool shown_ = false;
  float goneSeconds_ = -1.0f;
  float goneWaited_ = 0.0f;
  Press press_;
};

}  // namespace driver
