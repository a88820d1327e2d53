// Home from a stage: Next on stage 17's result board goes to the private room, where the
// first-visit dialog is followed by the gift of the partner's tenth level.
#include <gtest/gtest.h>

#include "core/localize/CharacterManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"

namespace {

// A single plan spans both scenes, from the flown race through the result board to the room and
// its two dialogs. The save starts one level short of the gift, so the race itself has to earn it.
class RoomFromRacePlayTest : public testing_support::PlanFixture {};

TEST_F(RoomFromRacePlayTest, NextAfterStage17LeadsHomeToTheGiftOfTheTenthLevel) {
  testing_support::PlanStart start{"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_17", [] {
                                     // Partner 7 is at index 6. The loop stops at level 9, leaving
                                     // the step to 10 to stage 17's result.
                                     SaveDataManager* save = GameInstance::SaveDataManager();
                                     while ((*save->GetPartnershipLevel())[6] < 9) save->AddPartnershipLevel(7);
                                   }};
  const auto run = RunPlan("stage 17\nnext\ndialog ok\ndialog ok\nroom menu title\n", start, 900);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to the private room")) << run;
  EXPECT_TRUE(run.Logged("MS_SinglePlayer_Gameplay_en_US => MS_MyRoom_en_US")) << run;
  EXPECT_TRUE(run.Logged("SC_SinglePlayer_Map_17 => SC_MyRoom_LIGHTING_0")) << run;
  EXPECT_FALSE(run.Logged("MasterSceneLoad failed")) << run;
  std::vector<std::string> dialogs;
  for (const auto& line : run.log)
    if (line.starts_with("driver: dialog ok")) dialogs.push_back(line);
  // Exactly two answers are required before the second is read; it must be the gift, naming
  // partner 7 and the level.
  ASSERT_EQ(dialogs.size(), 2u) << run;
  EXPECT_NE(dialogs[1].find(CharacterManager::GetCharacterName(7)), std::string::npos) << dialogs[1];
  EXPECT_NE(dialogs[1].find("10"), std::string::npos) << dialogs[1];
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_EQ((*save->GetPartnershipLevel())[6], 10);
  // The partner id is back at -1 once the gift dialog has been answered.
  EXPECT_EQ(save->GetAddMagicStoneData()->partnerId, -1);
}

}  // namespace
