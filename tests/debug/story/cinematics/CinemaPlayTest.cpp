// The opening and the ending as the driver meets them: nothing to press, so it watches them
// to their end, in a plan and in "play what comes".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/driver/BuiltInPlans.h"
#include "debug/harness/PlanHarness.h"

namespace {

// Runs driver plans to their end and judges them by what was logged: the scene changes, the
// watched times and the failed steps. Each test gives RunPlan a plan text, a start and a limit,
// and reads the returned run; the fixture's own log covers what happens after the plan has ended.
class CinemaPlayTest : public testing_support::PlanFixture {};

TEST_F(CinemaPlayTest, TheLastStagesTalkLeadsToTheEndingAndTheEndingToTheTitle) {
  const auto run =
      RunPlan(driver::PlayWhatComesPlanText(), {"MS_SinglePlayer_Gameplay_ja_JP", "SC_SinglePlayer_Map_14"}, 700);
  ASSERT_TRUE(run.ok()) << run;
  const std::vector<std::string> lines{"to MS_Adventure_ja_JP with SC_Episode_14_ReturnScene",
                                       "PlaySE:VOD_ADV_114",
                                       "driver: talk SC_Episode_14_ReturnScene done",
                                       "MS_Adventure_en_US => MS_Ending_SinglePlayer_en_US",
                                       "driver: ending watched, 258.",
                                       "MS_Ending_SinglePlayer_en_US => MS_TitleScreen_en_US"};
  size_t at = 0;
  // The position is shared by all the lines and moves past each match, so a line counts only after
  // the one before it. A missing line uses up the rest of the log, and those after it fail too.
  for (const auto& line : lines) {
    bool found = false;
    for (; at < run.log.size() && !found; ++at) found = run.log[at].find(line) != std::string::npos;
    EXPECT_TRUE(found) << "not logged in order: " << line;
  }
  EXPECT_EQ(run.CountLogged("MasterSceneLoad failed"), 0);
}

TEST_F(CinemaPlayTest, TheOpeningFromTheTitlesTutorialListLeadsBackToTheTitle) {
  testing_support::PlanStart start;
  start.prepare = [] {
    SaveDataManager* save = GameInstance::SaveDataManager();
    const std::uint8_t avatar[6] = {0, 1, 0, 200, 180, 40};
    save->SetAvatarSelectData(avatar);
    save->ClearFirstTutorial();
    save->Save();
  };
  const auto run = RunPlan("title tutorial 0\nopening\n", start, 200);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("MS_TitleScreen_en_US => MS_Opning_en_US"));
  EXPECT_TRUE(run.Logged("driver: opening watched, 68."));
  // The plan ends once the opening is watched, so the way back to the title is awaited here and
  // looked up in the fixture's log.
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_Opning_en_US => MS_TitleScreen_en_US"));
  EXPECT_FALSE(log.ContainsSubstring("=> MS_Adventure_en_US"));
}

TEST_F(CinemaPlayTest, WatchingAnOpeningThatNeverComesFailsTheStep) {
  const auto run = RunPlan("opening\n", {"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"}, 300);
  // A failed step is recorded in the run's failures and still lets the plan finish.
  EXPECT_TRUE(run.finished) << run;
  ASSERT_EQ(run.failures.size(), 1u) << run;
  EXPECT_NE(run.failures[0].find("waited 120 s for the scene to begin"), std::string::npos) << run;
}

}  // namespace
