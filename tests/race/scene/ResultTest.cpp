// Results and rewards: times cut to hundredths, the clear judgement and first-clear stones,
// rank, ring, combo and ghost points, challenges, records, and what the save then holds.
#include <gtest/gtest.h>

#include "core/save/AndroidSaveLoad.h"
#include "core/save/SaveFileIO.h"

#include <unistd.h>

#include "core/masterdata/MasterData.h"
#include "race/result/ResultSinglePlayerUIController.h"
#include "tests/race/scene/RaceSceneFixture.h"

namespace race_test {
namespace {

constexpr int kStage = 3;

class ResultTest : public RaceSceneFixture {
 protected:
  void SetUp() override {
    RaceSceneFixture::SetUp();
    MasterData& md = MasterData::Instance();
    KeepTables();
    // Stage 3's rows, set here so that each case reads plainly.
    const int i = kStage - 1;
    auto& r = md.rewardData;
    r.basicOmbrahavenPoint_Array[i] = 100;
    r.firstTimeMagicStone_Array[i] = 5;
    r.ringBaseOmbrapoint_Array[i] = 2;
    r.ringBonusOmbrapoint_Array[i] = 3;
    r.normalGhostBonus_Array[i] = 10;
    r.rareGhostBonus_Array[i] = 50;
    r.rank1_Array[i] = 2.0f;
    r.rank2_Array[i] = 1.5f;
    r.rank3_Array[i] = 1.25f;
    r.rank4_Array[i] = 1.1f;
    md.stageClearJudge.clear_rankArray[i] = 1;
    md.stageClearJudge.clear_timeArray[i] = 80.0f;
    challengeBase_ = FirstChallengeRow(kStage);
    ASSERT_GE(challengeBase_, 0);
    for (int n = 0; n < 3; ++n) SetChallenge(n, -1, -1, -1, -1, 0, 0);
    // Nothing met unless a test says so: challenge 0 wants rank 1, 1 wants 60 s, 2 wants 30 kills.
    SetChallenge(0, -1, 1, -1, -1, 40, 1);
    SetChallenge(1, 60, -1, -1, -1, 50, 2);
    SetChallenge(2, -1, -1, -1, 30, 60, 3);

    SetUpStage(SC_SceneType::SC_SinglePlayer_Map_03);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(manager->stageIDNum, kStage);
  }
  // The tables a test changes, put back by TearDown.
  void KeepTables() {
    const MasterData& md = MasterData::Instance();
    savedReward_ = md.rewardData;
    savedJudge_ = md.stageClearJudge;
    savedChallenge_ = md.stageChallenge;
  }
  // The first of the stage's challenge rows; -1 when it has none.
  static int FirstChallengeRow(int stage) {
    const auto& ids = MasterData::Instance().stageChallenge.stageIDArray;
    for (size_t k = 0; k < ids.size(); ++k)
      if (ids[k] == stage) return static_cast<int>(k);
    return -1;
  }
  void TearDown() override {
    MasterData& md = MasterData::Instance();
    md.rewardData = savedReward_;
    md.stageClearJudge = savedJudge_;
    md.stageChallenge = savedChallenge_;
    RaceSceneFixture::TearDown();
  }
  void SetChallenge(int n, float time, int rank, float ring, float ghosts, int point, int stones) {
    auto& c = MasterData::Instance().stageChallenge;
    const size_t k = static_cast<size_t>(challengeBase_ + n);
    c.object_TimeArray[k] = time;
    c.object_RankArray[k] = rank;
    c.object_RingSecureRatioArray[k] = ring;
    c.object_ghostCountArray[k] = ghosts;
    c.ombrapointArray[k] = point;
    c.magicStoneArray[k] = stones;
  }
  void Finish(std::vector<float> laps, int rank) {
    manager->playerLapTimeArray = std::move(laps);
    manager->rankList = {"cpu1", "cpu2", "cpu3"};
    manager->rankList.insert(manager->rankList.begin() + (rank - 1), "player");
  }
  int Points() const {
    int n = 0;
    while (save->HasOmbrahavenPoint(n + 1)) ++n;
    return n;
  }
  int Stones() const {
    int n = 0;
    while (save->HasMagicStone(n + 1)) ++n;
    return n;
  }

  RewardData savedReward_;
  StageClearJudge savedJudge_;
  StageChallenge savedChallenge_;
  int challengeBase_ = -1;
};

TEST_F(ResultTest, LapTimesAreCutToHundredthsAndTheirSumIsTheTime) {
  Finish({41.237f, 42.229f}, 1);
  manager->ShowResult();
  EXPECT_TRUE(log.ContainsSubstring("result: time 83.45, rank 1"));
  EXPECT_TRUE(log.Contains("**ベストレコードを更新しました. 83.45秒**"));
  EXPECT_FLOAT_EQ(save->GetBestRecord(kStage), 83.45f);
  EXPECT_EQ(save->GetBestRank(kStage), 1);
}

TEST_F(ResultTest, RankTwoAboveTheClearTimeDoesNotClear) {
  const auto r = manager->CheckStageClear(90.0f, 2);
  EXPECT_FALSE(r.isClear);
  EXPECT_EQ(r.getOmbraTicket, 0);
  EXPECT_EQ(save->GetStageClearCount(kStage), 0);
}

TEST_F(ResultTest, EitherTheRankOrTheTimeClears) {
  EXPECT_TRUE(manager->CheckStageClear(90.0f, 1).isClear);
  EXPECT_TRUE(manager->CheckStageClear(79.0f, 3).isClear);
  EXPECT_EQ(save->GetStageClearCount(kStage), 2);
}

TEST_F(ResultTest, OnlyTheFirstClearPaysItsStones) {
  EXPECT_EQ(manager->CheckStageClear(70.0f, 1).getOmbraTicket, 5);
  const auto second = manager->CheckStageClear(70.0f, 1);
  EXPECT_TRUE(second.isClear);
  EXPECT_EQ(second.getOmbraTicket, 0);
}

TEST_F(ResultTest, RankPointsByPlace) {
  const std::pair<int, int> cases[] = {{1, 200}, {2, 150}, {3, 125}, {4, 110}, {5, 100}, {0, 100}};
  for (auto [rank, points] : cases) EXPECT_EQ(manager->calcOmbrahavenPointByRank(rank), points) << rank;
}

TEST_F(ResultTest, AChallengeWithoutObjectivesIsMetByAnyFinish) {
  SetChallenge(1, -1, -1, -1, -1, 50, 2);
  const auto r = manager->CheckChallengeClear(500.0f, 4, 0.0f, 0.0f);
  EXPECT_EQ(manager->challengeClearInThisRaceArray, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(r.getOmbraPoint, 50);
  EXPECT_EQ(r.getOmbraTicket, 2);
  EXPECT_TRUE(log.Contains("*****ステージ3 のチャレンジ項目1番 はクリアできませんでした。*****"));
  EXPECT_TRUE(log.Contains("*****ステージ3 のチャレンジ項目2番 をクリアしました。*****"));
  EXPECT_TRUE(log.Contains("報酬: OP + 50 チケット + 2"));
  EXPECT_EQ(save->CheckStageChallengeClearFlag(kStage), (std::array<bool, 3>{false, true, false}));
}

TEST_F(ResultTest, AChallengeClearedEarlierNeverPaysAgain) {
  save->AddStageChallengeClearFlag(kStage, 0);
  const auto r = manager->CheckChallengeClear(55.0f, 1, 0.0f, 0.0f);  // would meet 0 and 1
  EXPECT_EQ(manager->challengeClearInThisRaceArray, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(r.getOmbraPoint, 50);
  EXPECT_EQ(manager->result->challengeClearInPreviousRaceArray, (std::vector<bool>{true, false, false}));
}

TEST_F(ResultTest, ARacePaysRankRingAndComboAndSavesWhatItReports) {
  Finish({30.0f, 25.0f}, 1);  // 55 s at rank 1: clears, challenges 0 and 1
  manager->ShowResult();
  // 200 for rank 1, no rings in this scene, challenges 40 + 50; stones 5 first clear + 1 + 2.
  EXPECT_TRUE(log.ContainsSubstring("points 200, stones 8"));
  EXPECT_EQ(Points(), 200 + 40 + 50);
  EXPECT_EQ(Stones(), 8);
  EXPECT_EQ(save->GetStageClearCount(kStage), 1);
  EXPECT_EQ(save->CheckStageChallengeClearFlag(kStage), (std::array<bool, 3>{true, true, false}));
}

// A save that cannot be written is an error, and the board says so; the run's points stay in the
// record, so the next save writes them.
TEST_F(ResultTest, AFailedSaveIsAnErrorAndTheBoardSaysTheResultWasNotSaved) {
  Finish({30.0f, 25.0f}, 1);
  ASSERT_TRUE(manager->result);
  ASSERT_TRUE(manager->result->saveFailedNotice);
  {
    // The save's write stops before it replaces the file, as a full disk would stop it.
    auto* backEnd = dynamic_cast<AndroidSaveLoad*>(save->saveLoad());
    ASSERT_NE(backEnd, nullptr);
    backEnd->SetWriteProbeForTesting([](save_io::WriteStep step, std::size_t) { return step != save_io::WriteStep::Writing; });
    manager->ShowResult();
    backEnd->SetWriteProbeForTesting(nullptr);
  }
  EXPECT_TRUE(log.Contains("SingleRaceSceneManager: ShowResult: the result could not be saved"));
  EXPECT_TRUE(manager->result->saveFailedNotice->activeSelf());
  EXPECT_EQ(Points(), 200 + 40 + 50);
  save->Save();
  EXPECT_TRUE(save->LastSaveSucceeded());
}

TEST_F(ResultTest, ASavedResultShowsNoNotice) {
  Finish({30.0f, 25.0f}, 1);
  manager->ShowResult();
  EXPECT_FALSE(log.Contains("SingleRaceSceneManager: ShowResult: the result could not be saved"));
  ASSERT_TRUE(manager->result);
  EXPECT_FALSE(manager->result->saveFailedNotice->activeSelf());
}

class HuntResultTest : public ResultTest {
 protected:
  void SetUp() override {
    RaceSceneFixture::SetUp();
    // The hunt of stage 4 with the same rows as stage 3.
    MasterData& md = MasterData::Instance();
    KeepTables();
    const int i = 3;
    md.rewardData.basicOmbrahavenPoint_Array[i] = 100;
    md.rewardData.firstTimeMagicStone_Array[i] = 5;
    md.rewardData.normalGhostBonus_Array[i] = 10;
    md.rewardData.rareGhostBonus_Array[i] = 50;
    md.stageClearJudge.clear_rankArray[i] = 0;
    md.stageClearJudge.clear_timeArray[i] = 10.0f;
    challengeBase_ = FirstChallengeRow(4);
    ASSERT_GE(challengeBase_, 0);
    for (int n = 0; n < 3; ++n) SetChallenge(n, -1, -1, -1, 99, 0, 0);
    SetChallenge(0, -1, -1, -1, 14, 30, 1);  // 14 kills: normal and rare together
    SetUpStage(SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
    ASSERT_FALSE(HasFatalFailure());
  }
};

TEST_F(HuntResultTest, GhostsPayTheirBonusesAndCountTogetherForTheChallenge) {
  battle->normalKills = 12;
  battle->rareKills = 2;
  manager->playerLapTimeArray = {95.0f};
  manager->ShowResult();
  // Shown: 12 x 10 + 2 x 50 = 220. Paid besides: the basic 100 for rank 0, and the challenge's 30.
  EXPECT_TRUE(log.ContainsSubstring("rank 0, rings 0%, kills 12 + 2, points 220, stones 6"));
  EXPECT_EQ(Points(), 220 + 100 + 30);
  EXPECT_TRUE(log.Contains("**ベストノーマルゴースト浄化数を更新しました. 12**"));
  EXPECT_TRUE(log.Contains("**ベストレアゴースト浄化数を更新しました. 2**"));
  EXPECT_EQ(save->GetStageClearCount(4), 1) << "rank 0 meets clear rank 0";
}

}  // namespace
}  // namespace race_test
