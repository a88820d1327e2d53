// The private room's page of the debug console, played with the wand's pointer and the
// keyboard: the owned counts, the stage clears, the cup partners and the room's tutorial.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/harness/PlanHarness.h"
#include "engine/console/DebugConsole.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;

// Plays the private room's console page and compares the save with what its fields then show.
// Room() prepares a save with items above the ranges the page handles, so a test can tell whether
// a field leaves them alone. RunPlan starts the room and plays a script in it; a later Play goes
// on in the same game with the save as it stands.
class RoomConsolePlayTest : public testing_support::PlanFixture {
 protected:
  static testing_support::PlanStart Room() {
    testing_support::PlanStart room{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"};
    room.prepare = [] {
      SaveDataManager* save = GameInstance::SaveDataManager();
      save->ClearMyRoomTutorial(Tutorial::MyRoom);  // no first-visit dialog over the panel
      save->SetBroomStatus(7, SaveDataManager::StatusHave);  // bought, above the page's five
      save->SetAccessoryStatus(12, SaveDataManager::StatusHave);
    };
    return room;
  }
  static SaveDataManager* Save() { return GameInstance::SaveDataManager(); }
  // How many of the ids lie in from..to.
  static int Owned(const std::vector<std::int32_t>& ids, int from, int to) {
    int n = 0;
    // Both ends count, and each comparison adds 0 or 1: the ids 1, 2, 3, 7 within 1 to 3 give 3.
    for (int id : ids) n += id >= from && id <= to;
    return n;
  }
};

TEST_F(RoomConsolePlayTest, CountsAreSetWithinTheirRangesAndKeepWhatLiesAbove) {
  const auto run = RunPlan(
      "console open\n"
      "console set 所持ホウキ数の変更 3\n"
      "console set 所持アクセ数の変更 0\n",
      Room());
  ASSERT_TRUE(run.ok()) << run;
  // Setting 3 gives brooms 1 to 3 and locks 4 and 5; broom 7 was bought beforehand and is not
  // touched. The field then shows all four owned brooms, not the 3 that was typed.
  EXPECT_EQ(Save()->GetBroomIDs(SaveDataManager::StatusHave), (std::vector<std::int32_t>{1, 2, 3, 7}))
      << "a broom above 5 stays";
  EXPECT_EQ(Owned(Save()->GetBroomIDs(SaveDataManager::StatusLock), 4, 5), 2);
  EXPECT_EQ(engine::DebugConsole::ShownValue("所持ホウキ数の変更"), "4") << "and counts";
  // 0 is held to the field's least, 1: accessory 1 alone among 1 to 9.
  EXPECT_EQ(Save()->GetAccessoryIDs(SaveDataManager::StatusHave), (std::vector<std::int32_t>{1, 12}));
  EXPECT_EQ(Owned(Save()->GetAccessoryIDs(SaveDataManager::StatusLock), 2, 9), 8);
}

TEST_F(RoomConsolePlayTest, StagesPartnersAndTheRoomsTutorial) {
  const auto run = RunPlan(
      "console open\n"
      "console set 該当ステージまでクリア 20\n"
      "console set ルメスカップ1人除く 3\n"
      "console press \"マイルーム Tutorial をクリア済にする\"\n"
      "console press \"マイルーム Tutorial(動画以外) 初期化\"\n",
      Room());
  ASSERT_TRUE(run.ok()) << run;
  // The 20 typed is held to 13, so stages 1 to 13 get one clear each and stage 14 gets none.
  for (int stage = 1; stage <= 13; ++stage) EXPECT_EQ(Save()->GetStageClearCount(stage), 1) << "stage " << stage;
  EXPECT_EQ(Save()->GetStageClearCount(14), 0);
  EXPECT_EQ(engine::DebugConsole::ShownValue("該当ステージまでクリア"), "13");
  // The number names the one partner left out: with 3, partners 1, 2 and 4 to 7 have joined.
  for (int key = 1; key <= 7; ++key) EXPECT_EQ(Save()->IsPartnersJoinedInLumethCup(key), key != 3) << "partner " << key;
  EXPECT_EQ(engine::DebugConsole::ShownValue("ルメスカップ1人除く"), "1");
  // The first button marks every step as done and the second takes back those from 4 on, so steps
  // 0 to 3 stay done. The order of the two presses matters.
  for (int step = 0; step < static_cast<int>(Tutorial::Count); ++step)
    EXPECT_EQ(Save()->IsMyRoomTutorialClear(static_cast<Tutorial>(step)), step <= 3) << "step " << step;

  // Unlike the owned counts, whose least is 1, this field takes 0, and going down removes the
  // clears that the first script gave.
  const auto zero = Play("console set 該当ステージまでクリア 0\n");
  ASSERT_TRUE(zero.ok()) << zero;
  for (int stage = 1; stage <= 13; ++stage) EXPECT_EQ(Save()->GetStageClearCount(stage), 0) << "stage " << stage;
  EXPECT_EQ(engine::DebugConsole::ShownValue("該当ステージまでクリア"), "0");
}

TEST_F(RoomConsolePlayTest, AccessoriesGoButTheEquippedBroomStays) {
  const auto run = RunPlan("console open\nconsole press 所持アクセサリの初期化\n", Room());
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(Save()->GetAccessoryIDs(SaveDataManager::StatusHave).empty());
  const std::vector<std::uint8_t> equipped = GameInstance::BroomSettingStatusManager()->GetEquipedID();
  // The size is asserted first, since the lines below index the first entry and compare the five
  // after it.
  ASSERT_EQ(equipped.size(), 6u);
  EXPECT_NE(equipped[0], 0) << "the broom stays";
  // Entry 0 is the broom and the other five are accessories; an emptied one reads 0.
  EXPECT_EQ(std::vector<std::uint8_t>(equipped.begin() + 1, equipped.end()), std::vector<std::uint8_t>(5, 0));
}

}  // namespace
