// Steps of the talk scenes: reading a conversation to its end as a reader would (a tap of the
// wand hand's trigger once the line may be advanced), holding the trigger to leave, and the
// hand menu's skip button.
#include <memory>
#include <optional>
#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/PressStep.h"
#include "debug/driver/Responder.h"
#include "debug/driver/Step.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "engine/Time.h"
#include "engine/vr/VRRuntime.h"
#include "story/talk/AdvWindowsManager.h"
#include "story/talk/TalkManager.h"

namespace driver {
namespace {

// A conversation and the script's first row with the runner listening (past its set-up).
constexpr float kTalkUpSeconds = 120.0f;
// The longest conversation the driver reads.
constexpr float kTalkSeconds = 900.0f;
constexpr float kHoldSeconds = 3.0f;

// The conversation being read: past its set-up and not yet left (a talk that is leaving, its
// scene change under way, belongs to the step before; the next talk is waited for).
Talk::TalkManager* RunningTalk() {
  Talk::TalkManager* talk = engine::FindObjectOfType<Talk::TalkManager>();
  return talk && talk->currentEventStructListIndexNum >= 0 && !talk->isLeaving ? talk : nullptr;
}

std::string CurrentChildName() {
  GameManager* gm = GameInstance::GameManager();
  return gm ? std::string(engine::EnumName(gm->currentChildSceneType)) : std::string("the talk");
}

// Counts the lines shown: a row with a speaker's text each time the runner moves to it.
class LineCounter {
 public:
  void Watch(const Talk::TalkManager& talk) {
    const int index = talk.currentEventStructListIndexNum;
    if (index == lastIndex_ || index < 0 || index >= static_cast<int>(talk.eventStructList.size())) return;
    lastIndex_ = index;
    const auto& row = talk.eventStructList[static_cast<size_t>(index)];
    if (row.charaId != 0 && !row.text.empty()) ++lines_;
  }
  int lines() const { return lines_; }

 private:
  int lastIndex_ = -1;
  int lines_ = 0;
};

// Base of the talk steps: waits for the conversation, watches it, and reports once it has
// been left.
class TalkStep : public Step {
 public:
  Status Tick(PlanContext& context) override {
    Talk::TalkManager* talk = RunningTalk();
    if (!talk_) {
      // A conversation being left is the one before (a talk that leads straight into another).
      GameManager* gm = GameInstance::GameManager();
      if (!talk || talk->isLeaving || (gm && gm->IsLoading))
        return context.WaitUntil(false, kTalkUpSeconds, "a conversation to begin");
      talk_ = engine::Ref<Talk::TalkManager>(talk);
      scene_ = CurrentChildName();
    }
    Talk::TalkManager* current = talk_.get();
    if (!current || current->isLeaving) {
      context.pointer().SetTrigger(false);
      report_ = "talk " + scene_ + " done, " + std::to_string(counter_.lines()) + " lines";
      return Status::Done;
    }
    counter_.Watch(*current);
    if (context.StepSeconds() > kTalkUpSeconds + kTalkSeconds) return context.Fail(scene_ + " did not end");
    return Act(context, *current);
  }
  std::string Report() const override { return report_; }

 protected:
  virtual Status Act(PlanContext& context, Talk::TalkManager& talk) = 0;

  // Ends the step while the conversation goes on.
  Status Finish(const Talk::TalkManager& talk) {
    report_ = "talk " + scene_ + ": chose at line " + std::to_string(counter_.lines());
    return Status::Done;
  }

  // A tap of the trigger wherever the ray rests, which moves the conversation on: down for
  // one frame, up the next, and made again if the game dropped it.
  Status Tap(PlanContext& context) {
    tap_.emplace(Target::Anywhere("the tap on the conversation"));
    return TapUnderWay(context);
  }
  // Running while a tap is under way, its failure; Done when there is none (any more).
  Status TapUnderWay(PlanContext& context) {
    if (!tap_) return Status::Done;
    const Status s = context.Run(*tap_);
    if (s != Status::Running) tap_.reset();
    return s;
  }

 private:
  engine::Ref<Talk::TalkManager> talk_;
  std::string scene_;
  std::string report_;
  LineCounter counter_;
  std::optional<Press> tap_;
};

// Points at a choice button and pulls the trigger; the choice is made once the panel has
// stopped waiting.
class ChoicePress {
 public:
  // The button of choice `index` (from 0: "AdvChoice_1"), the first when the panel shows fewer.
  void Begin(int index) {
    std::string name = "AdvChoice_" + std::to_string(index + 1);
    if (!PlanContext::FindActive(name)) name = "AdvChoice_1";
    press_.emplace(Target::Named(name));
    chosen_ = index;
  }
  bool Active() const { return press_.has_value(); }
  Status Tick(PlanContext& context, Talk::TalkManager& talk) {
    if (!pressed_) {
      const Status s = context.Run(*press_);
      if (s != Status::Done) return s;
      pressed_ = true;
    }
    if (talk.ChoicesWaiting()) return Status::Running;
    context.Log("talk chose " + std::to_string(chosen_));
    press_.reset();
    pressed_ = false;
    return Status::Done;
  }

 private:
  std::optional<Press> press_;
  bool pressed_ = false;
  int chosen_ = 0;
};

bool CanAdvance(const Talk::TalkManager& talk) {
  const engine::GameObject* menu = talk.globalMenuRootTransform.get();
  return (!talk.IsBlocked || talk.IsUnlockable) && !talk.LockControles && !talk.ChoicesWaiting() &&
         !(menu && menu->activeSelf());
}

// Turns the head (the simulated headset) towards a point of the world.
void LookAt(engine::Vector3 point) {
  engine::Transform* eye = engine::VRRuntime::CenterEyeAnchor();
  if (!eye) return;
  const engine::Vector3 to = point - eye->position();
  if (to.sqrMagnitude() < 1e-8f) return;
  engine::Transform* space = eye->parent();
  const engine::Vector3 local = space ? space->InverseTransformDirection(to) : to;
  engine::VRRuntime::SetHeadPose(engine::VRRuntime::GetHeadPosition(), engine::Quaternion::LookRotation(local));
}

// A reader's line: the open speech window has typed its line out and is in view; a window
// that has popped out makes the reader turn back to it first.
bool LineRead() {
  auto* windows = engine::FindObjectOfType<Talk::AdvWindowsManager>();
  Talk::AdvWindowController* open = windows ? windows->OpenWindow() : nullptr;
  if (!open) return true;
  if (const engine::TextMesh* text = open->talkText.get(); text && !text->IsReadingComplete()) return false;
  const Talk::InSightChecker* checker = open->inSighySightChecker.get();
  if (checker && checker->isActive && !checker->isInSight) {
    if (const engine::Transform* body = open->windowsTransform.get()) LookAt(body->position());
    return false;
  }
  return true;
}

// Reads the conversation to its end: advances each line once it may be advanced and answers
// each choice with the next of the run's choices (the first once they run out).
class ReadTalkStep : public TalkStep {
 protected:
  Status Act(PlanContext& context, Talk::TalkManager& talk) override {
    if (const Status s = TapUnderWay(context); s != Status::Done) return s;
    if (choice_.Active() || talk.ChoicesWaiting()) {
      if (!choice_.Active()) choice_.Begin(context.NextChoice());
      const Status s = choice_.Tick(context, talk);
      return s == Status::Failed ? s : Status::Running;
    }
    if (CanAdvance(talk) && LineRead()) return Tap(context);
    return Status::Running;
  }

 private:
  ChoicePress choice_;
};

// Reads on to the next choice and answers it with choice N; done once it is made.
class ChooseTalkStep : public TalkStep {
 public:
  explicit ChooseTalkStep(int index) : index_(index) {}

 protected:
  Status Act(PlanContext& context, Talk::TalkManager& talk) override {
    if (const Status s = TapUnderWay(context); s != Status::Done) return s;
    if (choice_.Active() || talk.ChoicesWaiting()) {
      if (!choice_.Active()) choice_.Begin(index_);
      const Status s = choice_.Tick(context, talk);
      if (s == Status::Done) return Finish(talk);
      return s;
    }
    if (CanAdvance(talk) && LineRead()) return Tap(context);
    return Status::Running;
  }

 private:
  int index_;
  ChoicePress choice_;
};

// Holds the trigger until the conversation is left.
class HoldTalkStep : public TalkStep {
 protected:
  Status Act(PlanContext& context, Talk::TalkManager& talk) override {
    if (talk.LockControles && !holding_) return Status::Running;
    holding_ = true;
    context.pointer().SetTrigger(true);
    held_ += engine::Time::unscaledDeltaTime();
    if (held_ > kHoldSeconds + 2.0f) return context.Fail("holding the trigger did not leave the conversation");
    return Status::Running;
  }

 private:
  bool holding_ = false;
  float held_ = 0;
};

// Opens the hand menu with the menu button and presses its skip button.
class SkipTalkStep : public TalkStep {
 public:
  SkipTalkStep() : press_(Target::Named("SkipButton")) {}

 protected:
  Status Act(PlanContext& context, Talk::TalkManager& talk) override {
    engine::GameObject* menu = talk.globalMenuRootTransform.get();
    if (!menu) return context.Fail("the conversation has no hand menu");
    if (menuPressed_) {
      engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, false);
      menuPressed_ = false;
      return Status::Running;
    }
    if (!menu->activeSelf()) {
      if (talk.LockControles) return Status::Running;
      engine::VRRuntime::SetButton(engine::VRButton::Menu, engine::VRHand::Left, true);
      menuPressed_ = true;
      return Status::Running;
    }
    const Status s = context.Run(press_);
    return s == Status::Done ? Status::Running : s;  // done once the talk has been left
  }

 private:
  Press press_;
  bool menuPressed_ = false;
};

}  // namespace

DRIVER_STEP("talk", "talk", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<ReadTalkStep>();
})

DRIVER_STEP("talk choose", "talk choose N", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(1, 1)) return nullptr;
  auto n = args.Int(0, 0, 2);  // the choice's index, as --choices gives them
  if (!n) return nullptr;
  return std::make_unique<ChooseTalkStep>(*n);
})

DRIVER_STEP("talk hold", "talk hold", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<HoldTalkStep>();
})

DRIVER_STEP("talk skip", "talk skip", [](StepArgs& args) -> std::unique_ptr<Step> {
  if (!args.Count(0, 0)) return nullptr;
  return std::make_unique<SkipTalkStep>();
})

}  // namespace driver

namespace driver {

// "Play what comes" reads every conversation to its end.
DRIVER_RESPONDER("talk", 40, [](PlanContext&) -> std::unique_ptr<Step> {
  if (!RunningTalk()) return nullptr;
  return std::make_unique<ReadTalkStep>();
})

}  // namespace driver
