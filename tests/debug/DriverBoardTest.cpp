// The driver's pointing and pressing on a small board of buttons: presses land through the
// game's own pointer on what a person would hit, and a button a person cannot press fails the
// plan, naming the button and what is in the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sceneflow/BaseMasterSceneManager.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/ui/ButtonView.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "debug/driver/BuiltInPlans.h"
#include "debug/driver/Plan.h"
#include "debug/driver/PlanContext.h"
#include "debug/driver/Step.h"
#include "debug/driver/PlanRunner.h"
#include "debug/harness/PlanHarness.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/ui/PressReport.h"
#include "engine/physics/Collider.h"
#include "flight/rig/PlayerHandStateChanger.h"
#include "core/sceneflow/GameManager.h"

namespace {

// The board's owner, as a screen's would be: it turns the pointer's ray on when the board
// shows and answers presses on its buttons (here by noting which button was hit).
// While `busySeconds` of unscaled time since the board started have not passed it drops
// presses, as a board still opening does (a negative value: it never takes one).
class DriverBoardSceneManager : public BaseMasterSceneManager {
 public:
  static inline std::vector<std::string> presses;
  static inline float busySeconds = 0.0f;
  static inline int dropped = 0;

  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {
    UIRaycaster* pointer = GameInstance::UIRaycastManager()->DominantHandRaycaster.get();
    pointer->EnableUpdateRaycasting(true);
    const float startedAt = engine::Time::unscaledTime();
    pointer->AddOnTriggerDownEvent(
        [startedAt](engine::GameObject* hit) {
          if (busySeconds < 0.0f || engine::Time::unscaledTime() - startedAt < busySeconds) {
            ++dropped;
            engine::presses::Ignored("the board is still opening");
            return;
          }
          if (hit && hit->transform()->parent()) presses.push_back(hit->transform()->parent()->gameObject()->name());
        },
        this);
  }
  void Dispose() override {}
};
ENGINE_REGISTER_COMPONENT(DriverBoardSceneManager)

class DriverBoardTest : public testing_support::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    DriverBoardSceneManager::presses.clear();
    DriverBoardSceneManager::busySeconds = 0.0f;
    DriverBoardSceneManager::dropped = 0;
  }
  void StartBoard() { StartAt({"DriverBoard"}); }
};

TEST_F(DriverBoardTest, PressesLandOnTheButtonsAsNamedPathedOrRead) {
  StartBoard();
  ButtonView* start = engine::GameObject::Find("StartButton")->GetComponent<ButtonView>();
  const auto run = Play("press Start\npress path Panel/OptionsButton\npress name StartButton\n", 60);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(DriverBoardSceneManager::presses, (std::vector<std::string>{"StartButton", "OptionsButton", "StartButton"}));
  EXPECT_EQ(run.stepsDone, 3);
  EXPECT_TRUE(run.Logged("driver: pressed the text \"Start\"")) << run;
  EXPECT_TRUE(run.Logged("driver: plan the test's plan done: 3 of 3 steps done, 0 failures")) << run;
  // The ray's hover is the game's: the last button pressed is still lit under it.
  EXPECT_EQ(start->CurrentState(), ButtonView::State::Select);
  EXPECT_EQ(run.exitStatus, 0);
}

// A press the board drops while it opens is made again, as a person would once nothing
// happened; the step ends with the press the board took, and the next step starts from there.
TEST_F(DriverBoardTest, APressTheOpeningBoardDroppedIsMadeAgainUntilItIsTaken) {
  DriverBoardSceneManager::busySeconds = 1.0f;
  StartBoard();
  const auto run = Play("press Start\npress path Panel/OptionsButton\n", 60);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_GE(DriverBoardSceneManager::dropped, 1);
  EXPECT_EQ(DriverBoardSceneManager::presses, (std::vector<std::string>{"StartButton", "OptionsButton"}));
  EXPECT_TRUE(run.Logged("driver: pressed the text \"Start\"")) << run;
}

// A board that never takes a press fails the step once the reach time is over, saying how
// often it was pressed and why the game let it pass.
TEST_F(DriverBoardTest, AButtonThatNeverTakesAPressFailsSayingItWasPressedInVain) {
  DriverBoardSceneManager::busySeconds = -1.0f;
  StartBoard();
  const auto run = Play("press Start\npress path Panel/OptionsButton\n", 60);
  ASSERT_EQ(run.failures.size(), 1u) << run;
  const std::string n = std::to_string(DriverBoardSceneManager::dropped);
  EXPECT_GE(DriverBoardSceneManager::dropped, 2);
  EXPECT_EQ(run.failures[0], "line 1 (press Start): the text \"Start\" was pressed " + n +
                                 " times and the game did not take it: the board is still opening");
  EXPECT_TRUE(DriverBoardSceneManager::presses.empty());
  EXPECT_EQ(run.stepsDone, 0);
}

// What keeps a person from pressing, as the failure names it.
TEST_F(DriverBoardTest, AButtonThePointerCannotReachFailsThePlanNamingWhatBlocksIt) {
  struct Case {
    const char* line;
    const char* failure;
  };
  const Case cases[] = {
      {"press name WrongLayerButton",
       "cannot press \"WrongLayerButton\": its collider \"Hit\" is on layer 0, which the pointer does not see (its layer mask is 32)"},
      {"press Covered", "cannot press the text \"Covered\" (\"CoveredButton\"): it is covered by \"Cover\""},
      {"press name BareButton", "cannot press \"BareButton\": it has no collider"},
      {"press name HiddenButton",
       "waited 60 s for \"HiddenButton\" to show: it is inactive (\"HiddenPanel\" is switched off)"},
      {"press Nowhere", "waited 60 s for the text \"Nowhere\" to show: nothing shows it"},
  };
  StartBoard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DriverBoardSceneManager::presses.clear();
    const auto run = Play(std::string("press Start\n") + c.line + "\npress Options\n", 120);
    ASSERT_TRUE(run.finished) << run;
    ASSERT_EQ(run.failures.size(), 1u) << run;
    EXPECT_EQ(run.failures[0], "line 2 (" + std::string(c.line) + "): " + c.failure);
    EXPECT_TRUE(run.Logged("driver: line 2 (" + std::string(c.line) + "): " + c.failure)) << run;
    // The plan stops at the failed step.
    EXPECT_EQ(run.stepsDone, 1);
    EXPECT_EQ(DriverBoardSceneManager::presses, std::vector<std::string>{"StartButton"});
    EXPECT_EQ(run.exitStatus, driver::PlanRunner::kFailedExitStatus);
  }
}

// From the wand's tip, as in the private room, the ray's start swings with the hand: a button
// close by and below the hand, in front of a wall, is pressed where a person would press it,
// and so is one across the room.
TEST_F(DriverBoardTest, FromTheWandsTipANearLowButtonInFrontOfAWallIsPressed) {
  StartBoard();
  auto* hands = dynamic_cast<PlayerHandStateChanger*>(GameInstance::GameManager()->playerHandStateChanger.get());
  ASSERT_NE(hands, nullptr);
  ASSERT_NE(hands->PlayerHand_GripWand_TipTransform2(), nullptr);
  GameInstance::UIRaycastManager()->DominantHandRaycaster->RayCreater(hands->PlayerHand_GripWand_TipTransform2());
  const auto run = Play("press Near\npress Start\npress Near\n", 30);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(DriverBoardSceneManager::presses, (std::vector<std::string>{"NearButton", "StartButton", "NearButton"}));
}

// A button whose collider was removed cannot be pressed, though its label still shows; the
// press does not slide onto a neighbouring button.
TEST_F(DriverBoardTest, AButtonWhoseColliderWasRemovedFailsThePress) {
  StartBoard();
  engine::GameObject* hit = engine::GameObject::Find("StartButton")->transform()->Find("Hit")->gameObject();
  engine::Object::Destroy(hit->GetComponent<engine::Collider>());
  RunFrames(1);
  const auto run = Play("press Start\n", 30);
  ASSERT_EQ(run.failures.size(), 1u) << run;
  EXPECT_EQ(run.failures[0], "line 1 (press Start): cannot press the text \"Start\" (\"StartButton\"): it has no collider");
  EXPECT_TRUE(DriverBoardSceneManager::presses.empty());
}

// With the pointer's ray off a person sees no laser and no hover: the press fails, though the
// game would still take a trigger press.
TEST_F(DriverBoardTest, APointerWhoseRayIsOffCannotPress) {
  StartBoard();
  GameInstance::UIRaycastManager()->DominantHandRaycaster->EnableUpdateRaycasting(false);
  const auto run = Play("press Start\n", 30);
  ASSERT_EQ(run.failures.size(), 1u) << run;
  EXPECT_EQ(run.failures[0], "line 1 (press Start): cannot press the text \"Start\" (\"StartButton\"): the pointer's ray is off");
}

// Playing what comes presses OK on the game's own dialog, which then closes as it would for
// a person, and ends once nothing more comes.
TEST_F(DriverBoardTest, PlayingWhatComesPressesOKOnADialog) {
  StartBoard();
  bool closed = false;
  GameInstance::SystemDialogManager()->ShowText("Saved.", false, nullptr, [&closed] { closed = true; });
  const auto run = Play("play\n", 60);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(closed) << run;
  EXPECT_EQ(run.CountLogged("driver: dialog ok"), 1) << run;
  EXPECT_TRUE(run.Logged("driver: played 1 screens; nothing more came for 30 s")) << run;
}

TEST(DriverPlanTest, AMalformedPlanIsRefusedWithItsLineBeforeTheRun) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"stage 1\n\n# fly\nfly away\n", "plan line 4: no step is called \"fly\""},
      {"stage\n", "plan line 1: stage needs 1 word after it (stage N)"},
      {"stage 1 2\n", "plan line 1: stage takes at most 1 word after it (stage N)"},
      {"stage 0\n", "plan line 1: \"0\" is not a whole number from 1 to 20 (stage N)"},
      {"wait -1\n", "plan line 1: a wait cannot be negative (wait SECONDS | wait active NAME [SECONDS])"},
      {"press \"Start\n", "plan line 1: a quote is not closed"},
      {"press label X\n", "plan line 1: \"label\" is not one of name, path (press TEXT | press name NAME | press path A/B/C)"},
      {"press a\x01\n", "plan line 1: the line holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(driver::Plan::Parse(c.text, "plan", error).has_value());
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto plan = driver::Plan::Parse("  # a plan\npress \"Start game\"  # the title's\n\nwait 1.5\n", "plan", error);
  ASSERT_TRUE(plan.has_value()) << error;
  ASSERT_EQ(plan->lines.size(), 2u);
  EXPECT_EQ(plan->lines[0].number, 2);
  EXPECT_EQ(plan->lines[0].text, "press \"Start game\"");
  EXPECT_EQ(plan->lines[1].number, 4);
}

// A test's own step kind: it reports the talk choices it is given.
class ChoicesStep : public driver::Step {
 public:
  driver::Status Tick(driver::PlanContext& context) override {
    for (int i = 0; i < 3; ++i) taken_ += " " + std::to_string(context.NextChoice());
    return driver::Status::Done;
  }
  std::string Report() const override { return "choices" + taken_; }

 private:
  std::string taken_;
};
DRIVER_STEP("test choices", "test choices", [](driver::StepArgs&) -> std::unique_ptr<driver::Step> {
  return std::make_unique<ChoicesStep>();
})

// The choices given beside a plan are taken in order, then the first choice.
TEST_F(DriverBoardTest, ChoicesBesideThePlanAreTakenInOrder) {
  StartBoard();
  const auto run = Play("test choices\ntest choices\n", 10, {2, 1});
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: choices 2 1 0")) << run;
  EXPECT_TRUE(run.Logged("driver: choices 0 0 0")) << run;
}

// A test's own step kind that waits for something that never comes.
class HangStep : public driver::Step {
 public:
  driver::Status Tick(driver::PlanContext&) override { return driver::Status::Running; }
};
DRIVER_STEP("test hang", "test hang", [](driver::StepArgs&) -> std::unique_ptr<driver::Step> {
  return std::make_unique<HangStep>();
})

// A stuck step fails the run on its own instead of holding it until the time given runs out.
TEST_F(DriverBoardTest, AStepThatNeverEndsFailsTheRunNamingItsLine) {
  StartBoard();
  const auto run = Play("test choices\ntest hang\n", driver::PlanRunner::kStepLimitSeconds + 60);
  EXPECT_TRUE(run.finished) << run;  // by itself, before the cap
  EXPECT_EQ(run.stepsDone, 1) << run;
  EXPECT_EQ(run.exitStatus, driver::PlanRunner::kFailedExitStatus) << run;
  EXPECT_TRUE(run.Logged("driver: line 2 (test hang): the step did not end within 1200.00 s of game time")) << run;
}

// The plans the game carries name only steps it has.
TEST(DriverPlanTest, TheBuiltInPlansAreRead) {
  for (const std::string& text : {driver::CampaignPlanText(), driver::PlayWhatComesPlanText()}) {
    std::string error;
    auto plan = driver::Plan::Parse(text, "built in", error);
    ASSERT_TRUE(plan.has_value()) << error;
    EXPECT_FALSE(plan->lines.empty());
  }
}

TEST(DriverPlanTest, EveryStepKindIsRegisteredOnce) {
  EXPECT_TRUE(driver::StepRegistry::Duplicates().empty());
  // The longest key wins: a two-word step beside a one-word one.
  EXPECT_EQ(driver::StepRegistry::Find({"press", "name", "X"})->key, "press");
  EXPECT_EQ(driver::StepRegistry::Find({"fly"}), nullptr);
}

}  // namespace
