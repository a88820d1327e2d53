// The shipped single-player master scene with the shipped maps, reached through the game's
// scene change: the set-up finds every object it looks for, the broom charges, and once the
// opening and the countdown have ended the race starts and steps its objects every frame.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "race/opening/SingleRaceStartManager.h"
#include "race/scene/SingleRaceMapManager.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "tests/debug/race/scene/StageLoad.h"

namespace {

// Pairs a map with the part of the set-up log line that sums up its mode, stage number, laps and
// racers.
struct StageCase {
  SC_SceneType map;
  const char* setUpLine;
};

class StageSceneChangeTest : public race_test::StageLoad, public ::testing::WithParamInterface<StageCase> {
 protected:
  // Collects whatever the scene manager logged above plain information. Lines from other classes
  // are left out, so a warning of theirs does not fail these tests.
  std::vector<std::string> ManagerComplaints() const {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.level != engine::LogLevel::Info && line.text.rfind("SingleRaceSceneManager:", 0) == 0)
        out.push_back(line.text);
    return out;
  }
};

TEST_P(StageSceneChangeTest, TheSetUpFindsEverythingItLooksFor) {
  SingleRaceSceneManager* manager = LoadStage(GetParam().map);
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->isInit);
  EXPECT_TRUE(log.ContainsSubstring(GetParam().setUpLine)) << ::testing::PrintToString(log.Texts());
  // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
  // the complaints themselves.
  EXPECT_EQ(ManagerComplaints(), std::vector<std::string>{});
  EXPECT_EQ(gm()->currentMasterSceneManager.get(), manager);
  EXPECT_TRUE(gm()->currentSCSceneManager);
  EXPECT_FALSE(manager->allPassPointList.empty());
  ASSERT_EQ(manager->lateUpdateObjectList.size(), 1u);
}

// The cases cover a race with one racer, a hunt and a tutorial with none, and a three-lap race
// with three.
INSTANTIATE_TEST_SUITE_P(
    Maps, StageSceneChangeTest,
    ::testing::Values(StageCase{SC_SceneType::SC_SinglePlayer_Map_01, "set-up done: RACE, stage 1, 2 laps, 1 racers"},
                      StageCase{SC_SceneType::SC_SinglePlayer_Map_04_Hunt, "set-up done: HUNT, stage 4, 1 laps, 0 racers"},
                      StageCase{SC_SceneType::SC_SinglePlayer_Map_12, "set-up done: RACE, stage 12, 3 laps, 3 racers"},
                      StageCase{SC_SceneType::SC_Tutorial_00_GamePlay, "set-up done: RACE, stage 0, 1 laps, 0 racers"}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return engine::EnumName(info.param.map); });

// Takes the helpers of the parameterised fixture, but its tests are plain ones with no parameter,
// so they must not call GetParam.
class StageRunTest : public StageSceneChangeTest {};

TEST_F(StageRunTest, TheTutorialCountdownWaitsUntilTheLoadingScreenHasGone) {
  StartGame();
  ASSERT_TRUE(RunUntilLoaded());
  log.Clear();
  // The scene change is started by hand because the fixture's loader returns only when loading is
  // over, and this test has to look at the frames before that.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, SC_SceneType::SC_Tutorial_00_GamePlay, true);
  const std::string line = "SingleRaceSceneManager: the countdown begins";
  bool chargedWhileLoading = false;
  for (int frame = 0; frame < 72 * 60 && gm()->IsLoading; ++frame) {
    RunFrames(1);
    // Asked again after the frame, since loading may have ended within it, and from then on the
    // countdown is allowed to begin.
    if (gm()->IsLoading) {
      ASSERT_FALSE(log.Contains(line)) << "the countdown began behind the loading screen";
      // Remembered so that the test cannot pass for the wrong reason: if the broom charged only
      // after the load, nothing would have been holding the countdown back.
      if (log.Contains("SingleRaceSceneManager: the broom is charged")) chargedWhileLoading = true;
    }
  }
  ASSERT_FALSE(gm()->IsLoading);
  EXPECT_TRUE(chargedWhileLoading) << "the case this guards: the broom charges during the load";
  EXPECT_TRUE(RunUntil([&] { return log.Contains(line); }, 72 * 2)) << "and begins once the screen is gone";
}

TEST_F(StageRunTest, TheBroomChargesTheCountdownOpensOnceAndTheRaceSteps) {
  SingleRaceSceneManager* manager = LoadStage(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(RunUntil([&] { return log.Contains("SingleRaceSceneManager: the broom is charged"); }, 72 * 5));
  // The opening's last phase and the countdown board report their ends.
  manager->isFinishedDirection = true;
  RunFrames(3);
  EXPECT_TRUE(manager->isChargedMagicBroomMove);
  // Set only after the countdown has had frames in which to open; the next frame must then start
  // the race.
  manager->startManager->isEndCountdown = true;
  RunFrames(1);
  EXPECT_TRUE(manager->isRaceStart);
  RunSeconds(1.0);
  int countdowns = 0;
  // Whole lines are compared and each match adds one, so a countdown opened again in a later frame
  // would give 2.
  for (const auto& t : log.Texts()) countdowns += t == "SingleRaceSceneManager: the countdown begins";
  EXPECT_EQ(countdowns, 1);
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: the race starts"));
  EXPECT_TRUE(log.ContainsSubstring("SingleRaceSceneManager: stepping "));
  // The race clock must count from the start and not from the load. One second has been run since,
  // and the tolerance of 0.05 leaves room for about three frames of 1/72 s.
  EXPECT_NEAR(manager->totalTimeNum, 1.0f, 0.05f);
  EXPECT_EQ(ManagerComplaints(), std::vector<std::string>{});
}

}  // namespace
