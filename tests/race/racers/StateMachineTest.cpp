/*
 * Drives a toy owner through the race's state machine and compares the exact order of Enter, Exit
 * and Execute calls. SetUp fills the state list, then makes the machine, then enters the first
 * state; until then changes and steps do nothing. Each step raises the stay counter before running
 * the current state, and every change sets it back to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "race/racers/StateMachine.h"
#include "support/EngineFixture.h"

namespace {

// The values serve as positions in the state list, so SetUp has to add the states in this order.
enum class ToyState { IDLE, RUN };

// An owner that records every call of its states, the stay counter each Execute sees, and can
// be told to change state in the middle of a step.
class Toy : public race::StatefulObjectBase<Toy, ToyState> {
 public:
  std::vector<std::string> calls;
  bool switchToRunInIdle = false;

  class Recording : public race::State<Toy> {
   public:
    Recording(Toy* o, std::string n) : State(o), name(std::move(n)) {}
    void Enter() override { owner->calls.push_back(name + ".Enter"); }
    void Exit() override { owner->calls.push_back(name + ".Exit"); }
    void Execute() override {
      // The counter goes into the text, so comparing the call list checks its value at each
      // Execute as well.
      owner->calls.push_back(name + ".Execute@" + std::to_string(owner->currentStateStayFrameCnt));
      if (name == "IDLE" && owner->switchToRunInIdle) {
        // Cleared before the change, so the switch happens once only.
        owner->switchToRunInIdle = false;
        owner->ChangeState(ToyState::RUN);
        // Recorded after the change to show that the old state's Execute still runs to its end.
        owner->calls.push_back("IDLE.rest");
      }
    }
    std::string name;
  };

  void SetUp() {
    stateList.push_back(std::make_unique<Recording>(this, "IDLE"));
    stateList.push_back(std::make_unique<Recording>(this, "RUN"));
    stateMachine = std::make_unique<race::StateMachine<Toy>>();
    ChangeState(ToyState::IDLE);
  }
};

class StateMachineTest : public testing_support::EngineFixture {
 protected:
  Toy* MakeToy() { return engine::GameObject::Create("Toy")->AddComponent<Toy>(); }
};

TEST_F(StateMachineTest, BeforeSetUpEveryOperationIsANoOp) {
  Toy* toy = MakeToy();
  // A value that neither a reset to 0 nor a counted step would leave as it is.
  toy->currentStateStayFrameCnt = 7;
  toy->ChangeState(ToyState::RUN);
  toy->RaceSceneUpdateInBase();
  EXPECT_EQ(toy->currentStateStayFrameCnt, 7);
  EXPECT_FALSE(toy->IsCurrentState(ToyState::IDLE));
  EXPECT_FALSE(toy->IsCurrentState(ToyState::RUN));
  EXPECT_TRUE(toy->calls.empty());
}

TEST_F(StateMachineTest, SetUpEntersTheFirstStateWithoutAnExitAndCountsBeforeEachStep) {
  Toy* toy = MakeToy();
  toy->SetUp();
  toy->RaceSceneUpdateInBase();
  toy->RaceSceneUpdateInBase();
  EXPECT_EQ(toy->calls, (std::vector<std::string>{"IDLE.Enter", "IDLE.Execute@1", "IDLE.Execute@2"}));
  EXPECT_TRUE(toy->IsCurrentState(ToyState::IDLE));
  EXPECT_FALSE(toy->IsCurrentState(ToyState::RUN));
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateExitsAndEntersItAgainAndResetsTheCounter) {
  Toy* toy = MakeToy();
  toy->SetUp();
  toy->RaceSceneUpdateInBase();
  toy->calls.clear();
  toy->ChangeState(ToyState::IDLE);
  EXPECT_EQ(toy->currentStateStayFrameCnt, 0);
  EXPECT_EQ(toy->calls, (std::vector<std::string>{"IDLE.Exit", "IDLE.Enter"}));
}

TEST_F(StateMachineTest, AChangeInsideAStepTakesEffectAtOnceAndTheNewStateRunsNextFrame) {
  Toy* toy = MakeToy();
  toy->SetUp();
  toy->switchToRunInIdle = true;
  toy->RaceSceneUpdateInBase();
  // The step had counted to 1 before IDLE ran; the change inside it set the counter back, so RUN
  // starts at 1 next frame.
  EXPECT_EQ(toy->currentStateStayFrameCnt, 0);
  toy->RaceSceneUpdateInBase();
  EXPECT_EQ(toy->calls, (std::vector<std::string>{"IDLE.Enter", "IDLE.Execute@1", "IDLE.Exit", "RUN.Enter", "IDLE.rest",
                                                  "RUN.Execute@1"}));
  EXPECT_TRUE(toy->IsCurrentState(ToyState::RUN));
}

}  // namespace
