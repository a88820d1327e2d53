// The broom customisation played through the simulated controllers: the carousel, the broom
// choice and its submit, the accessory ring and list, equip, unequip and reset, each stored in
// the save file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "engine/audio/AudioSystem.h"
#include "room/customize/BroomCustomizationUIController.h"
#include "tests/debug/room/RoomPlay.h"
#include "room/quib/BroomStatusQuibPart.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;
using Set = std::vector<std::uint8_t>;

class CustomizePlayTest : public testing_support::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    engine::AudioSystem::SetOutput(std::make_unique<room_test::HeardOutput>(heard));
  }
  void TearDown() override {
    engine::AudioSystem::SetOutput(std::make_unique<engine::SilentAudioOutput>());
    PlanFixture::TearDown();
  }
  int Heard(const std::string& clip) const {
    auto it = heard.find(clip);
    return it == heard.end() ? 0 : it->second;
  }
  std::map<std::string, int> heard;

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
  // The stored sets in the order the board asked for them.
  static std::vector<std::string> StoredSets(const testing_support::PlanRun& run) {
    std::vector<std::string> stored;
    for (const auto& line : run.log)
      if (line.rfind("SetEquipedID:", 0) == 0) stored.push_back(line.substr(13));
    return stored;
  }
  // The template name of a broom model ("PF_Broom_02_Bronze (Clone)" -> 2), 0 for none.
  static int BroomOfModel(const engine::GameObject* model) {
    if (!model) return 0;
    const std::string& name = model->name();
    const size_t at = name.find("PF_Broom_");
    return at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 9);
  }
  // The broom the mascot's broom panel shows.
  static int MascotPanelBroom() {
    auto* panel = engine::FindObjectOfType<BroomStatusQuibPart>(true);
    return panel ? BroomOfModel(panel->instantiateBroom.get()) : 0;
  }
  // The "currentModSlot:" lines in order.
  static std::vector<int> SlotSteps(const testing_support::PlanRun& run) {
    std::vector<int> slots;
    for (const auto& line : run.log)
      if (line.rfind("currentModSlot:", 0) == 0) slots.push_back(std::stoi(line.substr(15)));
    return slots;
  }
};

// A press while the board still opens is dropped, and the driver presses again.
constexpr const char* kOpen = "room open customisation\n";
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

// Presses as a person makes them, one at a time: the category wheel, then accessory list slots.
constexpr const char* kToAccessories = "press path CategoryButton/Hit\nwait 1.5\n";
std::string PressSlot(int accessory) {
  return "press path ModList/ModListSlot_0" + std::to_string(accessory) + "\nwait 1\n";
}

// Each change is in the save file at once: the game is started again from the file after each.
TEST_F(CustomizePlayTest, EquipUnequipAndResetAreEachStoredInTheFile) {
  const auto equip = RunPlan(std::string(kOpen) + "equip accessory 1 slot 0\nequip accessory 3 slot 2\n",
                             Room({}, {1, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(equip.ok()) << equip;
  EXPECT_TRUE(equip.Logged("driver: equip accessory 3 slot 2")) << equip;
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(SavedSet(), (Set{1, 1, 0, 3, 0, 0}));

  const testing_support::PlanStart again{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"};
  engine::Engine::Reset();
  GameInstance::Clear();
  StartAt(again);
  const auto unequip = Play(std::string(kOpen) + "unequip slot 0\n");
  ASSERT_TRUE(unequip.ok()) << unequip;
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(SavedSet(), (Set{1, 0, 0, 3, 0, 0}));

  engine::Engine::Reset();
  GameInstance::Clear();
  StartAt(again);
  const auto reset = Play(std::string(kOpen) + "reset accessories\n");
  ASSERT_TRUE(reset.ok()) << reset;
  BroomCustomizationUIView* view = Board()->view.get();
  EXPECT_FALSE(view->modListResetButton->gameObject()->activeSelf());
  const std::string none = GameInstance::LocalizeManager()->GetText(StringID::MENU_LABEL_NONE);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(view->modSlotListView->modNameViews[static_cast<size_t>(i)]->nameText.text->text(), none) << i;
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(SavedSet(), (Set{1, 0, 0, 0, 0, 0}));
}

// Slot 0 is selected on entering the accessories: 1 on, 1 again off, 1 on, then 2 in its place.
TEST_F(CustomizePlayTest, TheSameAccessoryPressedAgainTakesItOffAndOnceMorePutsItBack) {
  const std::string plan = std::string(kOpen) + kToAccessories + PressSlot(1) + PressSlot(1) + PressSlot(1) + PressSlot(2);
  const auto run = RunPlan(plan, Room({}, {1, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(StoredSets(run), (std::vector<std::string>{"1,1,0,0,0,0", "1,0,0,0,0,0", "1,1,0,0,0,0", "1,2,0,0,0,0"}));
  EXPECT_EQ(Heard("SE_Room_Equip"), 3);
  EXPECT_EQ(Heard("SE_Room_Unequip"), 1);
  BroomCustomizationUIView* view = Board()->view.get();
  EXPECT_EQ(view->ListSlot(1)->CurrentState(), ModListSlot::State::Normal) << "the swapped-out accessory is free";
  EXPECT_TRUE(view->modListResetButton->gameObject()->activeSelf());
}

// A five-slot broom's accessories on slots 4 and 5 come off when a three-slot broom is
// chosen; the mascot's panel names the new broom at once.
TEST_F(CustomizePlayTest, FromFiveSlotsToThreeTheLastTwoComeOffAndTheMascotShowsTheNewBroom) {
  const auto run = RunPlan(std::string(kOpen) + "equip broom 2\n", Room({2, 14}, {14, 1, 2, 3, 4, 5}));
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("driver: equip broom 2")) << run;
  EXPECT_EQ(MascotPanelBroom(), 2);
  EXPECT_EQ(BroomOfModel(Board()->view->equipedBroom.get()), 2);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(SavedSet(), (Set{2, 1, 2, 3, 0, 0}));
}

// The broom rows shrink while the board is open (a master-data refresh): the chosen broom is
// refused, the broom settings put back broom 1, and the board and the mascot show broom 1.
TEST_F(CustomizePlayTest, ARefusedSetShowsTheBroomTheSettingsPutBack) {
  StartAt(Room({2}, {1, 0, 0, 0, 0, 0}));
  auto opened = Play(std::string(kOpen) + kChoose + "stick right\n");
  ASSERT_TRUE(opened.ok()) << opened;
  GameInstance::BroomSettingStatusManager()->broomStatusArray.resize(1);
  const auto run = Play("press path BroomEditRoot/SubmitButton\nwait 1\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SetEquipedID:2,0,0,0,0,0")) << run;
  EXPECT_EQ(GameInstance::BroomSettingStatusManager()->GetEquipedID()[0], 1);
  EXPECT_EQ(BroomOfModel(Board()->view->equipedBroom.get()), 1);
  EXPECT_EQ(MascotPanelBroom(), 1);
}

TEST_F(CustomizePlayTest, AnAccessoryOnAnotherSlotStaysWhereItIs) {
  // Accessory 1 sits on slot 2; slot 0 is selected.
  const auto run = RunPlan(std::string(kOpen) + kToAccessories + PressSlot(1), Room({}, {1, 0, 0, 1, 0, 0}));
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("既に他スロットで装備中のほうき星です. modId:1")) << run;
  EXPECT_EQ(GameInstance::BroomSettingStatusManager()->GetEquipedID(), (Set{1, 0, 0, 1, 0, 0}));
}

}  // namespace

