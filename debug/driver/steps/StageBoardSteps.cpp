// Steps of the pause board, played as a person plays it once `pause` has opened it: its manual
// opened and closed again, and its retry and private-room buttons.
#include <memory>
#include <string>

#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/GameObject.h"

namespace driver {
namespace {

constexpr float kBoardSeconds = 10.0f;
constexpr const char* kPauseBoard = "PF_SinglePlayPauseUI";
constexpr const char* kManualButton = "PF_UI_ToManualButton/Collider";
constexpr const char* kManualCancel = "CancelButtonInManual/Plate/Hit";
constexpr int kPointerLayerMask = 1 << 5;

bool Shown(const char* path) { return Locate(Target::AtPath(path), kPointerLayerMask).object != nullptr; }

// The manual from the pause board: opened with its button, closed with its cancel button, and
// done once the board's buttons can be pressed again.
class PauseManualStep : public Step {
 public:
  bool InRace() const override { return true; }
  Status Tick(PlanContext& context) override {
    if (Status s = board_.Tick(context, PlanContext::FindActive(kPauseBoard) != nullptr); s != Status::Done) return s;
    if (!opened_) {
      if (Status s = context.Run(open_); s != Status::Done) return s;
      opened_ = true;
    }
    if (Status s = manual_.Tick(context, Shown(kManualCancel)); s != Status::Done) return s;
    if (!closed_) {
      if (Status s = context.Run(close_); s != Status::Done) return s;
      closed_ = true;
    }
    return back_.Tick(context, Shown(kManualButton) && PlanContext::FindActive("PF_Manual") == nullptr);
  }
  std::string Report() const override { return "read the manual and closed it"; }

 private:
  Wait board_{"the pause board", kBoardSeconds};
  Press open_{Target::AtPath(kManualButton)};
  Wait manual_{"the manual's cancel button", kBoardSeconds};
  Press close_{Target::AtPath(kManualCancel)};
  Wait back_{"the pause board's buttons after the manual", kBoardSeconds};
  bool opened_ = false;
  bool closed_ = false;
};

// One of the pause board's buttons that leave the race.
class PausePressStep : public Step {
 public:
  PausePressStep(const char* button, std::string report)
      : press_(Target::AtPath(std::string(button) + "/Collider")), report_(std::move(report)) {}
  bool InRace() const override { return true; }
  Status Tick(PlanContext& context) override {
    if (Status s = board_.Tick(context, PlanContext::FindActive(kPauseBoard) != nullptr); s != Status::Done) return s;
    return context.Run(press_);
  }
  std::string Report() const override { return report_; }

 private:
  Wait board_{"the pause board", kBoardSeconds};
  Press press_;
  std::string report_;
};

}  // namespace

DRIVER_STEP("pause manual", "pause manual", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<PauseManualStep>();
})

DRIVER_STEP("pause retry", "pause retry", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<PausePressStep>("RetryButtonInPause", "pressed retry on the pause board");
})

DRIVER_STEP("pause room", "pause room", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<PausePressStep>("ToMyRoomButtonInPause", "pressed the private room on the pause board");
})

}  // namespace driver
