// The broom customisation played through the simulated controllers: the carousel, the broom
// choice and its submit, the accessory ring and list, equip, unequip and reset, each stored in
// the save file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "room/quib/BroomStatusQuibPart.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;
using Set = std::vector<std::uint8_t>;

class CustomizePlayTest : public testing_support::PlanFixture {
 protected:
  // The room after the first stage, owning `brooms` and accessories 1 to 5, with `set` equipped.
  static testing_support::PlanStart Room(std::vector<int> brooms, Set set) {
    return {"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon", [brooms, set] {
              SaveDataManager* save = GameInstance::SaveDataManager();
              save->AddStageClearCount_checkThatIsFirstTime(1);
              for (auto step : {Tutorial::MyRoom, Tutorial::VideoBroomCustomization}) save->ClearMyRoomTutorial(step);
              for (int b : brooms) save->SetBroomStatus(b, SaveDataManager::StatusHave);
              for (int a = 1; a <= 5; ++a) save->SetAccessoryStatus(a, SaveDataManager::StatusHave);
              ASSERT_TRUE(GameInstance::BroomSettingStatusManager()->SetEquipedID(set));
            }};
  }
  // The set the save file holds, read by a new start.
  Set SavedSet() {
    engine::Engine::Reset();
    GameInstance::Clear();
    StartAt({});
    return GameInstance::BroomSettingStatusManager()->GetEquipedID();
  }
  static BroomCustomizationUIController* Board() { return engine::FindObjectOfType<BroomCustomizationUIController>(); }
  // The "currentModSlot:" lines in order.
  static std::vector<int> SlotSteps(const testing_support::PlanRun& run) {
    std::vector<int> slots;
    for (const auto& line : run.log)
      if (line.rfind("currentModSlot:", 0) == 0) slots.push_back(std::stoi(line.substr(15)));
    return slots;
  }
};

// The board takes presses once its opening animation has played.
constexpr const char* kOpen = "room open customisation\nwait 1\n";
constexpr const char* kChoose = "press path Board/SelectBroom\n";

TEST_F(CustomizePlayTest, LookingAtTheCarouselKeepsTheEquippedBroomAndOneTurnEquipsTheNext) {
  const auto look = RunPlan(std::string(kOpen) + kChoose + "room close\n", Room({3}, {3, 1, 0, 0, 0, 0}));
  ASSERT_TRUE(look.ok()) << look;
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(SavedSet(), (Set{3, 1, 0, 0, 0, 0}));
  TearDown();
  SetUp();
  const auto turn = RunPlan(std::string(kOpen) + kChoose + "stick right\nroom close\n", Room({3}, {3, 1, 0, 0, 0, 0}));
  ASSERT_TRUE(turn.ok()) << turn;
  EXPECT_EQ(SavedSet(), (Set{1, 1, 0, 0, 0, 0}));
}

TEST_F(CustomizePlayTest, SevenBroomsShowTheFrontAndTwoOnEachSide) {
  const auto run = RunPlan(std::string(kOpen) + kChoose + "stick right\n", Room({2, 3, 4, 5, 6, 7}, {1, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(run.ok()) << run;
  const auto& brooms = Board()->view->broomList;
  ASSERT_EQ(brooms.size(), 7u);
  std::vector<bool> shown;
  for (auto& b : brooms) shown.push_back(b->gameObject()->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, false, true}));
  EXPECT_EQ(Board()->PageText(), "2/7");
}

TEST_F(CustomizePlayTest, OneBroomReadsOneOfOne) {
  const auto run = RunPlan(std::string(kOpen) + kChoose + "stick right\n", Room({}, {1, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(Board()->currentBroomIndex, 0);
  EXPECT_EQ(Board()->view->broomInfoView->broomNameView->pageText.text->text(), "1/1");
}

TEST_F(CustomizePlayTest, FromTheBroomChoiceStraightToTheAccessoriesSubmitsTheFrontBroom) {
  const auto run = RunPlan(std::string(kOpen) + kChoose + "stick right\npress path CategoryButton/Hit\n",
                           Room({2}, {1, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("ChangeCategoryToMods from BroomCustomize")) << run;
  EXPECT_EQ(GameInstance::BroomSettingStatusManager()->GetEquipedID()[0], 2);
}

TEST_F(CustomizePlayTest, AFourSlotRingStepsRoundBothWaysAQuarterTurnAStep) {
  std::string plan = std::string(kOpen) + "press path CategoryButton/Hit\nwait 1.2\n";
  for (int i = 0; i < 4; ++i) plan += "stick right\n";
  for (int i = 0; i < 3; ++i) plan += "stick left\n";
  const auto run = RunPlan(plan + "wait 0.6\n", Room({7}, {7, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(SlotSteps(run), (std::vector<int>{0, 1, 2, 3, 0, 3, 2, 1}));
  const engine::Vector3 ring = Board()->view->modSlotRoot->localRotation().eulerAngles();
  EXPECT_NEAR(ring.y, 90.0f, 0.5f);
}

}  // namespace
