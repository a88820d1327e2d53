// Steps of the single-player stage: flying it with the race driver, the result board's Next,
// Retry and the swap of its score and task list, and the menu button's pause and resume.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycaster.h"
#include "debug/FlightAutopilot.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Responder.h"
#include "debug/driver/Step.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/vr/VRRuntime.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "race/result/ResultSinglePlayerUIControllerAtLumethCup.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace driver {
namespace {

constexpr const char* kResultLine = "SingleRaceSceneManager: result: ";
// A scene change into the stage, the longest race or hunt the driver flies, and how long the
// result board may take to offer its buttons.
constexpr float kStageUpSeconds = 120.0f;
constexpr float kRaceSeconds = 900.0f;
constexpr float kBoardSeconds = 120.0f;
// Flying this long after the start before an in-race step takes over.
constexpr float kHandOverSeconds = 3.0f;
// The menu board opens a little after the press; this is ample.
constexpr float kMenuSeconds = 5.0f;

std::string Whole(float seconds) { return std::to_string(static_cast<int>(seconds)); }

SingleRaceSceneManager* CurrentRace() { return engine::FindObjectOfType<SingleRaceSceneManager>(); }

// The stage being flown, shared by the race steps of one plan.
struct RaceFlight {
  int stage = 0;
};

// "time 151.20, rank 1, rings 80%, kills 0 + 0, ..." -> "time 151.20, rank 1" (a race) or
// "time 151.20, kills 3 + 1" (a hunt, whose rank is 0).
std::string ResultSummary(const std::string& result) {
  auto field = [&](const std::string& name) {
    const size_t at = result.find(name + " ");
    if (at == std::string::npos) return std::string();
    const size_t end = result.find(',', at);
    return result.substr(at, end == std::string::npos ? std::string::npos : end - at);
  };
  const std::string rank = field("rank");
  return field("time") + ", " + (rank == "rank 0" ? field("kills") : rank);
}

// Flies a stage with the race driver: waits until the stage is up (stage 0: whichever comes
// up), flies it, and is done at its result - or, handed over, once the race has been on a
// moment, with the driver still flying.
class Fly {
 public:
  explicit Fly(int stage) : stage_(stage) {}

  Status Tick(PlanContext& context, bool handOver) {
    FlightAutopilot* pilot = context.autopilot();
    if (!pilot) return context.Fail("the race driver is not installed");
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (!flying_) {
      SingleRaceSceneManager* race = CurrentRace();
      GameManager* gm = GameInstance::GameManager();
      const bool up = race && race->isInit && !race->isRaceEnd && (stage_ == 0 || race->stageIDNum == stage_) &&
                      !(gm && gm->IsLoading);
      if (!up) {
        if (elapsed_ < kStageUpSeconds) return Status::Running;
        const std::string which = stage_ ? "stage " + std::to_string(stage_) : std::string("a stage");
        if (race && race->isInit && stage_ && race->stageIDNum != stage_)
          return context.Fail("stage " + std::to_string(race->stageIDNum) + " is up, not " + which);
        return context.Fail("waited " + Whole(kStageUpSeconds) + " s for " + which + " to be up");
      }
      flying_ = true;
      stage_ = race->stageIDNum;
      context.Shared<RaceFlight>().stage = stage_;
      pilot->SetEnabled(true);
    }
    return Follow(context, handOver);
  }

  // Goes on with a race that an earlier step has been flying.
  Status Follow(PlanContext& context, bool handOver) {
    FlightAutopilot* pilot = context.autopilot();
    if (!pilot) return context.Fail("the race driver is not installed");
    if (!stage_) stage_ = context.Shared<RaceFlight>().stage;
    if (const std::string* result = context.HeardSinceStep(kResultLine)) {
      pilot->SetEnabled(false);
      context.Shared<RaceFlight>().stage = 0;
      summary_ = "stage " + std::to_string(stage_) + " — " + ResultSummary(result->substr(std::string(kResultLine).size()));
      return Status::Done;
    }
    SingleRaceSceneManager* race = CurrentRace();
    // A stage without a result board (the tutorial's practice flight) ends by leaving its scene.
    GameManager* gm = GameInstance::GameManager();
    if (!race || (gm && gm->IsLoading)) {
      pilot->SetEnabled(false);
      context.Shared<RaceFlight>().stage = 0;
      summary_ = "stage " + std::to_string(stage_) + " — left for the next scene";
      return Status::Done;
    }
    if (handOver && race->isRaceStart && !race->isRaceEnd) {
      racing_ += engine::Time::unscaledDeltaTime();
      if (racing_ >= kHandOverSeconds) {
        summary_ = "stage " + std::to_string(stage_) + " — racing";
        return Status::Done;
      }
    }
    flown_ += engine::Time::unscaledDeltaTime();
    if (flown_ < kRaceSeconds) return Status::Running;
    pilot->SetEnabled(false);
    return context.Fail("stage " + std::to_string(stage_) + " did not end within " + Whole(kRaceSeconds) + " s");
  }

  const std::string& summary() const { return summary_; }

 private:
  int stage_;
  bool flying_ = false;
  float elapsed_ = 0.0f;
  float flown_ = 0.0f;
  float racing_ = 0.0f;
  std::string summary_;
};

// Takes the result board to one of its final buttons as a person does: OK on the reward
// panels as they come, each once and then waiting for it to close, then the button.
class ResultBoard {
 public:
  explicit ResultBoard(std::string button) : button_(std::move(button)) {}

  Status Tick(PlanContext& context) {
    waited_ += engine::Time::unscaledDeltaTime();
    if (press_) {
      const Status s = context.Run(*press_);
      if (s != Status::Done) return s;
      press_.reset();
      if (final_) return Status::Done;
    }
    if (engine::GameObject* panel = panel_.get(); panel && panel->activeInHierarchy()) return Waiting(context);
    panel_.reset();
    for (const char* panel : {"PF_RewardInThisTimePanel", "PF_RewardInFirstTime"}) {
      const Target ok = Target::AtPath(std::string(panel) + "/BtnOK");
      if (Locate(ok, Mask(context)).object) {
        press_.emplace(ok);
        panel_ = PlanContext::FindActive(panel);
        return Status::Running;
      }
    }
    if (Locate(Target::Named(button_), Mask(context)).object) {
      press_.emplace(Target::Named(button_));
      final_ = true;
      return Status::Running;
    }
    return Waiting(context);
  }

 private:
  static int Mask(PlanContext& context) {
    UIRaycaster* ray = context.pointer().Raycaster();
    return ray ? ray->LayerMask : 32;
  }
  Status Waiting(PlanContext& context) {
    if (waited_ < kBoardSeconds) return Status::Running;
    return context.Fail("waited " + Whole(kBoardSeconds) + " s for the result board's \"" + button_ + "\"");
  }

  std::string button_;
  float waited_ = 0.0f;
  std::optional<Press> press_;
  engine::Ref<engine::GameObject> panel_;
  bool final_ = false;
};

class StageStep : public Step {
 public:
  explicit StageStep(int stage) : fly_(stage) {}
  Status Tick(PlanContext& context) override { return fly_.Tick(context, context.NextStepInRace()); }
  std::string Report() const override { return fly_.summary(); }

 private:
  Fly fly_;
};

// Next on the result board; done once the scene change it starts is under way.
class NextStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!pressed_) {
      const Status s = board_.Tick(context);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    GameManager* gm = GameInstance::GameManager();
    return context.WaitUntil(gm && gm->IsLoading, kBoardSeconds, "the scene change after Next");
  }
  std::string Report() const override { return "next"; }

 private:
  ResultBoard board_{"NextAdventureButton"};
  bool pressed_ = false;
};

// Retry on the result board, then the stage again.
class RetryStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!pressed_) {
      const Status s = board_.Tick(context);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    return fly_.Tick(context, context.NextStepInRace());
  }
  std::string Report() const override { return "retry: " + fly_.summary(); }

 private:
  ResultBoard board_{"RetryButton"};
  bool pressed_ = false;
  Fly fly_{0};
};

// The result board's swap control, pressed once its reward panels are done with: the score
// panel and the task list change places. Done once they have.
class SwapStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    if (!pressed_) {
      // Read once the board is up, before the press begins: the press itself takes frames.
      if (const ::ResultBoard* shown = Shown(); shown && !before_) before_ = shown->isCurrentDisplayScore;
      const Status s = board_.Tick(context);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    const ::ResultBoard* shown = Shown();
    if (shown) score_ = shown->isCurrentDisplayScore;
    return swapped_.Tick(context, shown && before_ && shown->isCurrentDisplayScore != *before_);
  }
  std::string Report() const override {
    return std::string("swapped the result board to its ") + (score_ ? "score" : "task list");
  }

 private:
  // The board that is up (the cup's after a cup race); both wait hidden until shown.
  static const ::ResultBoard* Shown() {
    SingleRaceSceneManager* race = CurrentRace();
    if (!race) return nullptr;
    for (const ::ResultBoard* b : {static_cast<const ::ResultBoard*>(race->resultAtLumethCup.get()),
                                   static_cast<const ::ResultBoard*>(race->result.get())})
      if (b && b->gameObject()->activeInHierarchy()) return b;
    return nullptr;
  }
  ResultBoard board_{"BoxColliderScoreAndTaskList"};
  Wait swapped_{"the score and the task list to change places", kMenuSeconds};
  bool pressed_ = false;
  std::optional<bool> before_;
  bool score_ = false;
};

// A tap of the menu button (left controller): down for a frame, then up.
class MenuTap {
 public:
  Status Tick() {
    switch (frame_++) {
      case 0: engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, true); return Status::Running;
      case 1: engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, false); return Status::Running;
      default: return Status::Done;
    }
  }

 private:
  int frame_ = 0;
};

// The pause board through the menu button, mid-race; the driver stops flying while it is up
// (its wand's trigger would press the board's buttons).
class PauseStep : public Step {
 public:
  bool InRace() const override { return true; }
  Status Tick(PlanContext& context) override {
    SingleRaceSceneManager* race = CurrentRace();
    if (!race || race->isRaceEnd) return context.Fail("no race is on to pause");
    if (!tapped_) {
      if (!race->isPausePossible || race->isPause) {
        return context.WaitUntil(false, kMenuSeconds, "the race to allow a pause");
      }
      if (FlightAutopilot* pilot = context.autopilot()) pilot->SetEnabled(false);
      context.pointer().Rest();
      tapped_ = true;
    }
    if (tap_.Tick() != Status::Done) return Status::Running;
    const bool open = race->isPause && engine::Time::timeScale() == 0.0f;
    return context.WaitUntil(open, kMenuSeconds, "the pause board to open");
  }
  std::string Report() const override { return "paused"; }

 private:
  bool tapped_ = false;
  MenuTap tap_;
};

// Closes the pause board with the menu button and flies on: to the result, or until the next
// in-race step takes over.
class ResumeStep : public Step {
 public:
  bool InRace() const override { return true; }
  Status Tick(PlanContext& context) override {
    SingleRaceSceneManager* race = CurrentRace();
    if (!resumed_) {
      if (!tapping_ && (!race || !race->isPause)) return context.Fail("the race is not paused");
      tapping_ = true;
      if (tap_.Tick() != Status::Done) return Status::Running;
      if (!race) return context.Fail("the race went away while it was paused");
      const Status s = context.WaitUntil(!race->isPause && engine::Time::timeScale() > 0.0f, kMenuSeconds,
                                         "the pause board to close");
      if (s != Status::Done) return s;
      resumed_ = true;
      if (FlightAutopilot* pilot = context.autopilot()) pilot->SetEnabled(true);
    }
    return fly_.Follow(context, context.NextStepInRace());
  }
  std::string Report() const override { return "resumed: " + fly_.summary(); }

 private:
  bool resumed_ = false;
  bool tapping_ = false;
  MenuTap tap_;
  Fly fly_{0};
};

}  // namespace

DRIVER_STEP("stage", "stage N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto stage = args.Int(0, 1, 20);
  if (!stage) return nullptr;
  return std::make_unique<StageStep>(*stage);
})

// The tutorial's practice flight, which has no stage number and no result board.
DRIVER_STEP("practice flight", "practice flight", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<StageStep>(0);
})

DRIVER_STEP("next", "next", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<NextStep>();
})

DRIVER_STEP("retry", "retry", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<RetryStep>();
})

DRIVER_STEP("swap", "swap", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<SwapStep>();
})

DRIVER_STEP("pause", "pause", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<PauseStep>();
})

DRIVER_STEP("resume", "resume", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ResumeStep>();
})

// What comes in a stage: a race that is up is flown; a result board is taken on with Next.
DRIVER_RESPONDER("race", 10, [](PlanContext&) -> std::unique_ptr<Step> {
  SingleRaceSceneManager* race = CurrentRace();
  GameManager* gm = GameInstance::GameManager();
  if (!race || !race->isInit || race->isRaceEnd || (gm && gm->IsLoading)) return nullptr;
  return std::make_unique<StageStep>(race->stageIDNum);
})

DRIVER_RESPONDER("result board", 20, [](PlanContext&) -> std::unique_ptr<Step> {
  SingleRaceSceneManager* race = CurrentRace();
  GameManager* gm = GameInstance::GameManager();
  if (!race || !race->isRaceEnd || (gm && gm->IsLoading)) return nullptr;
  for (const char* shown : {"NextAdventureButton", "PF_RewardInThisTimePanel", "PF_RewardInFirstTime"})
    if (PlanContext::FindActive(shown)) return std::make_unique<NextStep>();
  return nullptr;
})

}  // namespace driver
