// The private room played by a plan through the simulated controllers: the first visit's
// dialog, the hand menu back to the title, and the way home from a race with a partner's gift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localize/CharacterManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/CampaignRun.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "room/myroom/MyRoomSceneManager.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;

const testing_support::PlanStart kRoom{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"};

using RoomPlayTest = testing_support::PlanFixture;

TEST_F(RoomPlayTest, TheFirstVisitDialogIsAnsweredAndTheHandMenuLeadsToTheTitle) {
  const auto run = RunPlan("dialog ok\nroom menu title\n", kRoom);
  ASSERT_TRUE(run.ok()) << run;
  testing_support::ExpectInOrder(run, {"GameInstance => MS_MyRoom_en_US", "loadedScene(2) : SC_MyRoom_LIGHTING_02_Noon",
                      "MyRoomSceneManager.SceneInit()", "MyRoomChildSceneManager.SceneInit()",
                      "MyRoomSceneManager.SceneStart()", "MasterSceneLoad 終了", "driver: dialog ok"});
  EXPECT_TRUE(GameInstance::SaveDataManager()->IsMyRoomTutorialClear(Tutorial::MyRoom));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_MyRoom_en_US => MS_TitleScreen_en_US"));
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_TitleScreen_en_US);

  // Another start from the saved game: the room opens without the dialog, so OK finds none.
  engine::Engine::Reset();
  GameInstance::Clear();
  StartAt(kRoom);
  EXPECT_TRUE(GameInstance::SaveDataManager()->IsMyRoomTutorialClear(Tutorial::MyRoom)) << "the save kept the step";
  auto* room = engine::FindObjectOfType<MyRoomSceneManager>();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->DialogPlaying());
  const auto again = Play("room menu title\n");
  ASSERT_TRUE(again.ok()) << again;
}

TEST_F(RoomPlayTest, OKWithoutADialogFailsTheStep) {
  testing_support::PlanStart start = kRoom;
  start.prepare = [] { GameInstance::SaveDataManager()->ClearMyRoomTutorial(Tutorial::MyRoom); };
  const auto run = RunPlan("dialog ok\n", start, 120);
  ASSERT_EQ(run.failures.size(), 1u) << run;
  EXPECT_NE(run.failures[0].find("a dialog to open"), std::string::npos) << run;
}

// The partner's tenth level as the race's result grants it (the game's own save code), then
// the room: the first-visit dialog, then the gift dialog naming the partner and the level.
TEST_F(RoomPlayTest, TheGiftDialogFollowsTheFirstVisitDialogAndClearsTheNotice) {
  testing_support::PlanStart start = kRoom;
  start.prepare = [] {
    SaveDataManager* save = GameInstance::SaveDataManager();
    while ((*save->GetPartnershipLevel())[6] < 10) save->AddPartnershipLevel(7);
  };
  const auto run = RunPlan("dialog ok\ndialog ok\nroom menu title\n", start);
  ASSERT_TRUE(run.ok()) << run;
  const std::string partner = CharacterManager::GetCharacterName(7);
  testing_support::ExpectInOrder(run, {"MyRoomSceneManager.SceneStart()", "driver: dialog ok", "driver: dialog ok",
                      "driver: room menu title"});
  EXPECT_FALSE(run.Logged("MasterSceneLoad failed")) << run;
  std::vector<std::string> dialogs;
  for (const auto& line : run.log)
    if (line.starts_with("driver: dialog ok")) dialogs.push_back(line);
  ASSERT_EQ(dialogs.size(), 2u) << run;
  EXPECT_EQ(dialogs[0].find(partner), std::string::npos) << "the first-visit dialog comes first: " << dialogs[0];
  EXPECT_NE(dialogs[1].find(partner), std::string::npos) << dialogs[1];
  EXPECT_NE(dialogs[1].find("10"), std::string::npos) << dialogs[1];
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_EQ((*save->GetPartnershipLevel())[6], 10);
  EXPECT_EQ(save->GetAddMagicStoneData()->partnerId, -1);
  EXPECT_EQ(save->GetAddMagicStoneData()->partnerLevel, -1);
}

}  // namespace
