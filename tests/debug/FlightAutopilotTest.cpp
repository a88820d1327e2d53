// Whole stages played by the driver through the simulated controllers, from the scene change to
// the rewards: every race ends with the player placed inside the stage's clear time, hunts end
// with ghosts killed, and what the race reports is what the save holds.
#include <gtest/gtest.h>

#include <string>

#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "debug/FlightAutopilot.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Find.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/debug/GameFixture.h"

namespace {

// Whole-stage runs take minutes under the sanitizers; there one race and one hunt stand for all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class FlightAutopilotTest : public testing_support::GameFixture, public ::testing::WithParamInterface<SC_SceneType> {
 protected:
  // Plays the stage until the race has ended and its rewards are paid, or `maxSeconds` pass.
  SingleRaceSceneManager* Play(SC_SceneType map, double maxSeconds = 480) {
    StartGame();
    EXPECT_TRUE(RunUntilLoaded());
    FlightAutopilot::Install(7);
    gm()->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US, map, true);
    EXPECT_TRUE(RunUntilLoaded(60));
    auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
    if (!race) return nullptr;
    const int frames = static_cast<int>(maxSeconds / engine::Engine::kDefaultFrameTime);
    for (int i = 0; i < frames && !log.ContainsSubstring("SingleRaceSceneManager: result:"); ++i) engine::Engine::Tick();
    return race;
  }
};

TEST_P(FlightAutopilotTest, TheDriverPlaysTheStageToItsEnd) {
  if (kSanitized && GetParam() != SC_SceneType::SC_SinglePlayer_Map_01 && GetParam() != SC_SceneType::SC_SinglePlayer_Map_04_Hunt)
    GTEST_SKIP() << "played in the optimised build";
  SingleRaceSceneManager* race = Play(GetParam());
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->isRaceEnd) << engine::EnumName(GetParam()) << " did not end";
  EXPECT_TRUE(log.ContainsSubstring("SingleRaceSceneManager: result:"));
  SaveDataManager* save = GameInstance::SaveDataManager();
  ASSERT_NE(save, nullptr);
  const int stage = race->stageIDNum;
  const auto& judge = MasterData::Instance().stageClearJudge;
  ASSERT_LT(stage - 1, static_cast<int>(judge.clear_timeArray.size()));
  EXPECT_EQ(race->playerLaps, race->totalLapNum);
  const float best = save->GetBestRecord(stage);
  EXPECT_GT(best, 0.0f);
  EXPECT_LE(best, judge.clear_timeArray[stage - 1]) << "stage " << stage;
  if (race->currentSingleRaceType == SingleRaceSceneManager::SingleRaceType::HUNT) {
    EXPECT_GT(save->GetBestNormalGhostKillsCount(stage) + save->GetBestRareGhostKillsCount(stage), 0);
  } else {
    EXPECT_GE(save->GetBestRank(stage), 1);
    EXPECT_LE(save->GetBestRank(stage), 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FlightAutopilotTest,
    ::testing::Values(SC_SceneType::SC_SinglePlayer_Map_01, SC_SceneType::SC_SinglePlayer_Map_02,
                      SC_SceneType::SC_SinglePlayer_Map_03, SC_SceneType::SC_SinglePlayer_Map_04_Hunt,
                      SC_SceneType::SC_SinglePlayer_Map_05, SC_SceneType::SC_SinglePlayer_Map_06_Hunt,
                      SC_SceneType::SC_SinglePlayer_Map_07, SC_SceneType::SC_SinglePlayer_Map_08_Hunt,
                      SC_SceneType::SC_SinglePlayer_Map_09, SC_SceneType::SC_SinglePlayer_Map_10,
                      SC_SceneType::SC_SinglePlayer_Map_11, SC_SceneType::SC_SinglePlayer_Map_12,
                      SC_SceneType::SC_SinglePlayer_Map_13, SC_SceneType::SC_SinglePlayer_Map_15,
                      SC_SceneType::SC_SinglePlayer_Map_16, SC_SceneType::SC_SinglePlayer_Map_17,
                      SC_SceneType::SC_SinglePlayer_Map_18, SC_SceneType::SC_SinglePlayer_Map_19,
                      SC_SceneType::SC_SinglePlayer_Map_20),
    [](const ::testing::TestParamInfo<SC_SceneType>& info) { return std::string(engine::EnumName(info.param)); });

// Stage 1 played once: the currencies, the clear and the best time the race logs are in the
// save record that was written.
TEST_F(FlightAutopilotTest, AfterStageOneTheSaveHoldsWhatTheRaceReported) {
  SingleRaceSceneManager* race = Play(SC_SceneType::SC_SinglePlayer_Map_01);
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->isRaceEnd);
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_EQ(save->GetStageClearCount(1), 1);
  std::string line;
  for (const auto& l : log.Lines())
    if (l.text.rfind("SingleRaceSceneManager: result: time ", 0) == 0) line = l.text;
  ASSERT_FALSE(line.empty());
  const float logged = std::stof(line.substr(std::string("SingleRaceSceneManager: result: time ").size()));
  EXPECT_NEAR(save->GetBestRecord(1), logged, 0.005f);
  EXPECT_TRUE(log.ContainsSubstring("WriteSaveData"));
  const auto currency = save->GetCurrency();
  EXPECT_GT(currency[0], 0);
}

}  // namespace
