// The battle's rows as the designers change them while it runs: the debug refresh that the
// master waits for (at most 3 s), and the settings read each player object starts, which
// resets the round with the row it brings. The rows are the master data's, shared with the
// race's wand shot.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/masterdata/MasterData.h"
#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "engine/SpreadsheetReader.h"
#include "online/battle/BattleFixture.h"
#include "race/items/SingleRaceMagicBulletManager.h"

using namespace battletest;
namespace fs = std::filesystem;

namespace {

// Each test works on a private copy of the default master data with two changed rows. The reader
// is not pointed at it until a test calls PointTheReaderAtTheFolder, so up to then the stored rows
// apply, and a test chooses when the changed ones arrive.
class BattleRefreshTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // The process id keeps test processes that run side by side out of each other's folder;
    // remove_all clears what an earlier process with the same id may have left.
    folder_ = fs::temp_directory_path() / ("battle_refresh_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(MasterData::DefaultFolder(), folder_);
    // The designers' folder: a two-minute round and a slower race wand.
    Replace("PARAM_MultiBattleSettings.csv", "MultiBattleSettings,180,", "MultiBattleSettings,120,");
    Replace("MultiBattleItemStatus.csv", "RaceBullet,1,10,2,10,10,5,0.5,", "RaceBullet,1,10,2,10,10,5,0.75,");
    engine::SpreadsheetReader::ClearSettings();
  }
  void TearDown() override {
    // The folder is deleted last, after the reader is reset and the clients are gone, so that
    // nothing still in use refers to deleted files.
    engine::SpreadsheetReader::Reset();
    engine::SpreadsheetReader::ClearSettings();
    BattleFixture::TearDown();
    fs::remove_all(folder_);
  }
  // Changes the first occurrence only. The ASSERT makes a changed default sheet fail loudly
  // instead of leaving the row as it was; it leaves this helper, not the calling test.
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::ifstream in(folder_ / file);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    std::ofstream(folder_ / file) << text;
  }
  void PointTheReaderAtTheFolder() { engine::SpreadsheetReader::SetSettings(engine::SpreadsheetSettings{.source = folder_.string()}); }
  // Lets the background reads finish, then the frames deliver them.
  void Deliver() {
    // The limit turns a read that never ends into a failure instead of a hang.
    ASSERT_TRUE(engine::SpreadsheetReader::WaitForBackground(std::chrono::seconds(10)));
    Step(2);
  }
  fs::path folder_;
};

TEST_F(BattleRefreshTest, WithoutARefreshTheMasterWaitsThreeSecondsThenPlaysTheStoredRow) {
  auto& a = AddBattleClient("a");
  ASSERT_TRUE(StepUntil([&] { return Joined(a); }, 400));
  MultiBattleSceneManager* m = Manager(a);
  ASSERT_TRUE(m->isExistRuntimeStatusUpdateFromSpreadSheetsService) << "the shipped scene carries the refresh, switched off";
  // Stops just short of the limit to show that the master is still waiting. At 72 steps a second,
  // the 8 steps that follow add about 0.11 s, which takes 2.9 s past 3 s.
  ASSERT_TRUE(StepUntil([&] { return m->runtimeStatusUpdateElapsedTime >= 2.9f; }, 400));
  EXPECT_FALSE(m->IsReady()) << "2.9 s";
  Step(8);
  EXPECT_TRUE(m->IsReady()) << "3 s";
  // The sheet holds seconds and the setting milliseconds: 180 becomes 180000.
  EXPECT_FLOAT_EQ(m->multiBattleSettings.roundMaxTime, 180000.0f);
  // Ready, the master runs the round: a start reaches Play.
  In(a, [&] { m->RoundStart(); });
  ASSERT_TRUE(StepUntil([&] { return State(a) == MultiBattleState::Play; }, 300));
}

TEST_F(BattleRefreshTest, ARefreshEndsTheWaitAndTheBattleAndTheRaceWandTakeItsRows) {
  auto& a = AddBattleClient("a");
  ASSERT_TRUE(StepUntil([&] { return Joined(a); }, 400));
  MultiBattleSceneManager* m = Manager(a);
  EXPECT_FALSE(m->IsReady());
  PointTheReaderAtTheFolder();
  In(a, [&] { m->runtimeStatusUpdateFromSpreadSheetsService->UpdateStats(); });
  Deliver();
  EXPECT_TRUE(m->runtimeStatusUpdateFromSpreadSheetsService->isRuntimeUpdateDone);
  Step(1);
  EXPECT_TRUE(m->IsReady());
  EXPECT_LT(m->runtimeStatusUpdateElapsedTime, 3.0f) << "done before the wait ran out";
  EXPECT_FLOAT_EQ(m->multiBattleSettings.roundMaxTime, 120000.0f);
  // The race's wand shot reads the same shared rows.
  EXPECT_FLOAT_EQ(MultiBattleItemStatus::Stored(SingleRaceMagicBulletManager::kItemStatusRow).TimeToCompleteReloadNum, 0.75f);
  // A component added after the refresh must start with the new row too, not just the shared
  // store.
  In(a, [&] {
    auto* go = engine::GameObject::Create("RaceWand");
    EXPECT_FLOAT_EQ(go->AddComponent<SingleRaceMagicBulletManager>()->multiBattleItemStatus.TimeToCompleteReloadNum, 0.75f);
  });
}

TEST_F(BattleRefreshTest, APlayerObjectsSettingsReadResetsTheRoundWithItsRow) {
  // Must come before the client is added: the player object starts its read when it appears, and
  // would not find the folder otherwise.
  PointTheReaderAtTheFolder();
  auto& a = AddBattleClient("a");
  ASSERT_TRUE(StepUntil([&] { return Joined(a); }, 400));
  Deliver();
  MultiBattleSceneManager* m = Manager(a);
  EXPECT_FLOAT_EQ(Own(a)->multiBattleSettings.roundMaxTime, 120000.0f);
  EXPECT_FLOAT_EQ(m->multiBattleSettings.roundMaxTime, 120000.0f) << "the master reset with the row";
  EXPECT_EQ(a.Count("SendPlayerScore"), 2) << "the reset at joining and the one the read brought";
}

TEST_F(BattleRefreshTest, ABrokenSettingsSheetLeavesTheStoredRow) {
  // SetUp has already turned 180 into 120, so 120 is the text to look for. A word in a number's
  // place makes the row unreadable, and the stored 180 s must survive on both the player and the
  // manager.
  Replace("PARAM_MultiBattleSettings.csv", "MultiBattleSettings,120,", "MultiBattleSettings,soon,");
  PointTheReaderAtTheFolder();
  auto& a = AddBattleClient("a");
  ASSERT_TRUE(StepUntil([&] { return Joined(a); }, 400));
  Deliver();
  EXPECT_FLOAT_EQ(Own(a)->multiBattleSettings.roundMaxTime, 180000.0f);
  EXPECT_FLOAT_EQ(Manager(a)->multiBattleSettings.roundMaxTime, 180000.0f);
  bool named = false;
  for (const auto& line : a.log) named |= line.find("RoundMaxTime") != std::string::npos;
  EXPECT_TRUE(named) << "the bad cell is named in the log";
}

}  // namespace
