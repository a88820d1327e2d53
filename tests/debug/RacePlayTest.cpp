// The stage played by a plan through the simulated controllers: the race flown to its
// result, and a pause with the menu button mid-race.
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"

namespace {

const testing_support::PlanStart kStageOne{"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_01"};

class RacePlayTest : public testing_support::PlanFixture {};

// The race's own clock stops with the pause: thirty paused seconds add nothing to its time.
TEST_F(RacePlayTest, APauseWithTheMenuButtonHoldsTheRaceUntilItResumes) {
  const auto run = RunPlan("stage 1\npause\nwait 30\nresume\n", kStageOne);
  ASSERT_TRUE(run.ok()) << run;
  // The stage hands the race over to the pause while it flies; the resume flies it home.
  EXPECT_TRUE(run.Logged("driver: stage 1 — racing")) << run;
  EXPECT_TRUE(run.Logged("driver: paused")) << run;
  EXPECT_TRUE(run.Logged("driver: resumed: stage 1 — time ")) << run;
  EXPECT_EQ(run.CountLogged("SingleRaceSceneManager: result: "), 1);
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_EQ(save->GetStageClearCount(1), 1);
  EXPECT_GT(save->GetBestRecord(1), 0.0f);
  EXPECT_LT(save->GetBestRecord(1), 170.0f) << "a race of about 147 s with 30 paused seconds";
}

TEST_F(RacePlayTest, ResumeWithoutAPauseFailsTheStep) {
  const auto run = RunPlan("stage 1\nresume\n", kStageOne);
  ASSERT_EQ(run.failures.size(), 1u) << run;
  EXPECT_EQ(run.failures[0], "line 2 (resume): the race is not paused");
}

}  // namespace
