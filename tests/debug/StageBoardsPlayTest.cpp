// The stage's boards played as a person plays them: the driver points the dominant hand's
// wand at the shipped buttons and pulls the trigger through the simulated controllers. The
// result board's retry and next, the cup board after a cup race, and the pause board opened
// with the menu button, with its manual, resume, retry and private-room buttons.
#include <gtest/gtest.h>

#include "debug/harness/PlanHarness.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace {

using testing_support::PlanRun;
using testing_support::PlanStart;

constexpr const char* kResult = "SingleRaceSceneManager: result: ";
const PlanStart kMap01{"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_01"};

class StageBoardsPlayTest : public testing_support::PlanFixture {
 protected:
  void TearDown() override {
    SingleRaceSceneManager::isFromLumethCupPartnerSelect = false;
    PlanFixture::TearDown();
  }
};

TEST_F(StageBoardsPlayTest, RetryOnTheResultBoardRacesTheStageAgain) {
  const PlanRun run = RunPlan("stage 1\nretry\n", kMap01, 1200);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(run.CountLogged(kResult), 2) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to MS_SinglePlayer_Gameplay_ja_JP with SC_SinglePlayer_Map_01")) << run;
  EXPECT_TRUE(run.Logged("driver: retry: stage 1 — time ")) << run;
}

TEST_F(StageBoardsPlayTest, NextOnTheResultBoardLeavesForTheStory) {
  const PlanRun run = RunPlan("stage 1\nnext\n", kMap01, 900);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_01_ReturnScene")) << run;
}

// The board's swap control, pressed with the wand: the score comes back over the task list,
// then the task list again, and Next still leaves.
TEST_F(StageBoardsPlayTest, TheSwapControlChangesTheScoreAndTheTaskListOver) {
  const PlanRun run = RunPlan("stage 1\nswap\nswap\nnext\n", kMap01, 900);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: swapped the result board to its score")) << run;
  EXPECT_TRUE(run.Logged("driver: swapped the result board to its task list")) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Episode_01_ReturnScene")) << run;
}

// Paused during the race: the board shows, the manual opens and closes, the menu button
// resumes, and the race is flown to its end.
TEST_F(StageBoardsPlayTest, ThePauseBoardShowsItsManualAndResumes) {
  const PlanRun run = RunPlan("stage 1\npause\npause manual\nresume\n", kMap01, 900);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: paused")) << run;
  EXPECT_TRUE(run.Logged("driver: read the manual and closed it")) << run;
  EXPECT_TRUE(run.Logged("driver: resumed: stage 1 — time ")) << run;
  EXPECT_EQ(run.CountLogged(kResult), 1) << run;
}

TEST_F(StageBoardsPlayTest, RetryFromThePauseBoard) {
  const PlanRun retry = RunPlan("stage 1\npause\npause retry\nstage 1\n", kMap01, 900);
  ASSERT_TRUE(retry.ok()) << retry;
  EXPECT_TRUE(retry.Logged("SingleRaceSceneManager: to MS_SinglePlayer_Gameplay_ja_JP with SC_SinglePlayer_Map_01")) << retry;
  EXPECT_EQ(retry.CountLogged(kResult), 1) << retry;
}

TEST_F(StageBoardsPlayTest, ThePrivateRoomFromThePauseBoard) {
  const PlanRun run = RunPlan("stage 1\npause\npause room\nwait 1\n", kMap01, 300);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to the private room")) << run;
}

// A cup race, entered as the cup panel enters it, ends on the cup board: its ceremony runs,
// its swap control shows the score, and retry keeps the race a cup race.
TEST_F(StageBoardsPlayTest, TheCupBoardAfterACupRaceAndItsRetry) {
  PlanStart cup{"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_12",
                [] { SingleRaceSceneManager::isFromLumethCupPartnerSelect = true; }};
  const PlanRun run = RunPlan("stage 13\nswap\nretry\n", cup, 1500);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: swapped the result board to its score")) << run;
  EXPECT_EQ(run.CountLogged(kResult), 2) << run;
  EXPECT_TRUE(SingleRaceSceneManager::isFromLumethCupPartnerSelect) << "a retried cup race stays a cup race";
  EXPECT_FALSE(run.Logged("no cup fireworks")) << run;
  // Every part the boards and the HUD look up is in the templates.
  for (const auto& line : run.log)
    for (const char* board : {"SingleRaceTimeDisplay", "SingleRaceRankDisplay", "SingleRaceMiniMapCurveLine",
                              "SinglePlayPauseUI", "ResultSinglePlayerUI", "RankAndCharacterIcon", "ItemLotService"})
      if (line.rfind(board, 0) == 0) { EXPECT_EQ(line.find(" no "), std::string::npos) << line; }
}

}  // namespace
