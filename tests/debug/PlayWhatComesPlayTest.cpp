// Plain --autopilot on a stage: the race is flown and its result board taken on with Next
// (through its reward panels), which leaves for the story that follows the stage.
#include <gtest/gtest.h>

#include "debug/harness/PlanHarness.h"

namespace {

class PlayWhatComesPlayTest : public testing_support::PlanFixture {};

TEST_F(PlayWhatComesPlayTest, TheStageIsFlownAndItsResultBoardTakenOnWithNext) {
  StartAt({"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_01"});
  const auto run = Play("play\n", 260);
  EXPECT_TRUE(run.failures.empty()) << run;
  EXPECT_TRUE(run.Logged("driver: stage 1 — time ")) << run;
  EXPECT_TRUE(run.Logged("driver: next")) << run;
  EXPECT_EQ(run.CountLogged("SingleRaceSceneManager: result: "), 1) << run;
}

}  // namespace
