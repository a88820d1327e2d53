// Steps of the stage's boards, played as a person plays them: the result board's OK buttons and
// its retry and next-adventure buttons, and the pause board opened and closed with the menu
// button, its manual and its retry and private-room buttons.
#include <memory>
#include <string>

#include "debug/driver/PlanContext.h"
#include "debug/driver/Pointer.h"
#include "debug/driver/Step.h"
#include "debug/driver/Target.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/vr/VRRuntime.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace driver {
namespace {

// The whole result sequence of the cup board runs about 33 s before its reward panel's OK.
constexpr float kBoardSeconds = 90.0f;
constexpr float kShortSeconds = 10.0f;
constexpr const char* kRewardOK = "PF_RewardInThisTimePanel/BtnOK/Button/Collider";
constexpr const char* kFirstClearOK = "PF_RewardInFirstTime/BtnOK/Button/Collider";
constexpr const char* kPauseBoard = "PF_SinglePlayPauseUI";
constexpr int kPointerLayerMask = 1 << 5;

// The active object at the end of this chain of names, if any.
engine::GameObject* ActiveAt(const std::string& path) {
  Located found = Locate(Target::AtPath(path), kPointerLayerMask);
  return found.object && found.object->activeInHierarchy() ? found.object : nullptr;
}

// On the result board: OK on this run's rewards, OK on the first-clear panel when it comes,
// then the retry or the next-adventure button.
class ResultBoardStep : public Step {
 public:
  ResultBoardStep(std::string button, std::string report)
      : button_(std::move(button)), report_(std::move(report)), final_(Target::AtPath(button_ + "/Collider")) {}

  Status Tick(PlanContext& context) override {
    if (Status s = rewards_.Tick(context, ActiveAt(kRewardOK) != nullptr); s != Status::Done) return s;
    if (!rewardsPressed_) {
      if (Status s = context.Run(rewardOK_); s != Status::Done) return s;
      rewardsPressed_ = true;
    }
    // Either the first-clear panel's OK or the final button comes next.
    const bool first = ActiveAt(kFirstClearOK) != nullptr;
    const bool buttons = ActiveAt(button_ + "/Collider") != nullptr;
    if (Status s = next_.Tick(context, first || buttons || firstPressed_); s != Status::Done) return s;
    // Once the press has begun it runs to its release, though its collider goes at the press.
    if (first) firstStarted_ = true;
    if (firstStarted_ && !firstPressed_) {
      if (Status s = context.Run(firstOK_); s != Status::Done) return s;
      firstPressed_ = true;
    }
    if (Status s = shown_.Tick(context, ActiveAt(button_ + "/Collider") != nullptr); s != Status::Done) return s;
    return context.Run(final_);
  }
  std::string Report() const override { return report_; }

 private:
  std::string button_;
  std::string report_;
  Wait rewards_{"the result board's reward panel", kBoardSeconds};
  Wait next_{"the first-clear panel or the final buttons", kShortSeconds};
  Wait shown_{"the final buttons", kShortSeconds};
  Press rewardOK_{Target::AtPath(kRewardOK)};
  Press firstOK_{Target::AtPath(kFirstClearOK)};
  Press final_;
  bool rewardsPressed_ = false;
  bool firstStarted_ = false;
  bool firstPressed_ = false;
};

// The menu button of the left controller, down for one frame, then the wait for the pause
// board to show (`open`) or to go.
class MenuButtonStep : public Step {
 public:
  explicit MenuButtonStep(bool open) : open_(open), wait_(open ? "the pause board" : "the pause board to close", kShortSeconds) {}

  Status Tick(PlanContext& context) override {
    if (frame_ == 0) {
      SingleRaceSceneManager* race = engine::FindObjectOfType<SingleRaceSceneManager>();
      if (!race || !race->isInit) return context.WaitUntil(false, kShortSeconds, "a stage to pause");
      engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, true);
      ++frame_;
      return Status::Running;
    }
    if (frame_ == 1) {
      engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, false);
      ++frame_;
    }
    const bool shown = PlanContext::FindActive(kPauseBoard) != nullptr;
    return wait_.Tick(context, open_ ? shown : !shown);
  }
  std::string Report() const override { return open_ ? "paused: the pause board is up" : "resumed"; }

 private:
  bool open_;
  int frame_ = 0;
  Wait wait_;
};

// The manual from the pause board: opened with its button, closed with its cancel button once
// it has faded in, and the board's buttons pressable again.
class PauseManualStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!opened_) {
      if (Status s = context.Run(open_); s != Status::Done) return s;
      opened_ = true;
    }
    if (Status s = shown_.Tick(context, ActiveAt("CancelButtonInManual/Plate/Hit") != nullptr); s != Status::Done)
      return s;
    if (!closed_) {
      if (Status s = context.Run(close_); s != Status::Done) return s;
      closed_ = true;
    }
    return back_.Tick(context, ActiveAt("PF_UI_ToManualButton/Collider") != nullptr &&
                                   PlanContext::FindActive("PF_Manual") == nullptr);
  }
  std::string Report() const override { return "read the manual and closed it"; }

 private:
  Press open_{Target::AtPath("PF_UI_ToManualButton/Collider")};
  Press close_{Target::AtPath("CancelButtonInManual/Plate/Hit")};
  Wait shown_{"the manual's cancel button", kShortSeconds};
  Wait back_{"the pause board's buttons after the manual", kShortSeconds};
  bool opened_ = false;
  bool closed_ = false;
};

class PausePressStep : public Step {
 public:
  PausePressStep(const char* button, std::string report)
      : press_(Target::AtPath(std::string(button) + "/Collider")), report_(std::move(report)) {}
  Status Tick(PlanContext& context) override {
    if (Status s = board_.Tick(context, PlanContext::FindActive(kPauseBoard) != nullptr); s != Status::Done) return s;
    return context.Run(press_);
  }
  std::string Report() const override { return report_; }

 private:
  Wait board_{"the pause board", kShortSeconds};
  Press press_;
  std::string report_;
};

}  // namespace

DRIVER_STEP("retry", "retry", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ResultBoardStep>("RetryButton", "pressed retry on the result board");
})

DRIVER_STEP("next", "next", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ResultBoardStep>("NextAdventureButton", "pressed next on the result board");
})

DRIVER_STEP("pause", "pause | pause manual | pause retry | pause room", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 1)) return nullptr;
  if (args.words().empty()) return std::make_unique<MenuButtonStep>(true);
  auto which = args.OneOf(0, {"manual", "retry", "room"});
  if (!which) return nullptr;
  if (*which == 0) return std::make_unique<PauseManualStep>();
  if (*which == 1) return std::make_unique<PausePressStep>("RetryButtonInPause", "pressed retry on the pause board");
  return std::make_unique<PausePressStep>("ToMyRoomButtonInPause", "pressed the private room on the pause board");
})

DRIVER_STEP("resume", "resume", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<MenuButtonStep>(false);
})

}  // namespace driver
