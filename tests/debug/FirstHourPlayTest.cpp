// The first hour of the campaign from a new save, played through the controllers (the built-in
// campaign plan): the title's new game, the avatar, the opening, the tutorial chain's first
// talk, its lesson, practice flight and return talk, the room at noon, stage 1's pin, its
// talks, tutorial and race, and the shop and customisation its earnings pay for; and parts of
// it from a prepared save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/state/BroomSettingStatusManager.h"
#include "core/state/InputManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/driver/BuiltInPlans.h"
#include "debug/CampaignRun.h"
#include "debug/harness/PlanHarness.h"
#include "engine/LocalTime.h"

namespace {

// Each test pins the clock itself, plays a plan of driver commands with RunPlan, then checks two
// records: the order of the logged lines, and what GameInstance's save holds once the plan has
// ended.
class FirstHourPlayTest : public testing_support::PlanFixture {
 protected:
  // The clock provider is set through a static call, so it outlives the fixture object. It is
  // taken away here, also after a failed ASSERT, or the next test in the process would still read
  // 12:30.
  void TearDown() override {
    engine::LocalTime::SetProvider(nullptr);
    PlanFixture::TearDown();
  }
};

TEST_F(FirstHourPlayTest, TheCampaignGoesFromTheTitleThroughTheOpeningTheFirstTutorialAndStageOneBackToTheRoom) {
  // At 12:30 the room loads as SC_MyRoom_LIGHTING_02_Noon, the scene name expected below. The
  // clock has to be set before the plan runs, since the room is chosen on the way.
  engine::LocalTime::SetProvider([] { return engine::LocalClock{12, 30, 0}; });
  const auto run = RunPlan(driver::FirstHourPlanText(), {}, 2400);
  ASSERT_TRUE(run.ok()) << run;
  // Entries are parts of log lines, sought one after another. "opening watched, 68." stops at the
  // point so that the decimals may vary. "driver: dialog ok" stands in the list three times
  // because the room, the shop and the customisation each show a dialog of their own.
  testing_support::ExpectInOrder(run, {"GameInstance => MS_TitleScreen_en_US", "MS_TitleScreen_en_US => MS_AvatarSelect_en_US",
                      "driver: new game started", "MS_AvatarSelect_en_US => MS_Opning_en_US",
                      "driver: opening watched, 68.", "MS_Opning_en_US => MS_Adventure_en_US",
                      "loadedScene(2) : SC_Tutorial_00_GoScene", "Adv_SceneInit",
                      "driver: talk SC_Tutorial_00_GoScene done", "SC_Tutorial_00_GoScene => SC_Tutorial_00",
                      "SC_Tutorial_00 => SC_Tutorial_00_GamePlay", "driver: tutorial SC_Tutorial_00 done, 36 steps",
                      "driver: stage 0 — left for the next scene", "driver: talk SC_Tutorial_00_ReturnScene done",
                      "MS_Adventure_en_US => MS_MyRoom_en_US", "SC_Tutorial_00_ReturnScene => SC_MyRoom_LIGHTING_02_Noon",
                      "driver: dialog ok", "driver: map stage 1", "SC_MyRoom_LIGHTING_02_Noon => SC_Episode_01_GoScene",
                      "driver: talk SC_Episode_01_GoScene done", "SC_Episode_01_GoScene => SC_Tutorial_01",
                      "SC_Tutorial_01 => SC_SinglePlayer_Map_01", "driver: stage 1 — time",
                      "SC_SinglePlayer_Map_01 => SC_Episode_01_ReturnScene",
                      "driver: talk SC_Episode_01_ReturnScene done", "SC_Episode_01_ReturnScene => SC_MyRoom_LIGHTING_02_Noon",
                      "driver: room open shop", "driver: dialog ok", "購入完了 shopCategory:Broom, id:3, priceOmbraPo:375",
                      "driver: bought broom 3 for 375", "driver: shop to customisation", "driver: dialog ok",
                      "driver: equip broom 3", "driver: room close BroomCustomizationObject"});
  // The ordered list would accept a second pass through the opening, so leaving it is counted as
  // well.
  EXPECT_EQ(run.CountLogged("MS_Opning_en_US => "), 1);
  EXPECT_EQ(run.CountLogged("MasterSceneLoad failed"), 0);
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_TRUE(save->IsExistAvatarData());
  EXPECT_TRUE(save->IsFirstTutorialClear());
  const float head = GameInstance::InputManager()->cameraTransform->localPosition().y;
  // The lesson stores the camera's local height minus 0.08: a head at 1.60 gives 1.52. The camera
  // is read after the run, so this also relies on the head ending at its standing height.
  EXPECT_NEAR(save->GetStartHeadHight(), head - 0.08f, 1e-4f) << "the lesson's standing head, less the crouch";
  // Exactly one: a result recorded twice would give 2.
  EXPECT_EQ(save->GetStageClearCount(1), 1);
  EXPECT_TRUE(save->IsMyRoomTutorialClear(SaveDataManager::MyRoomTutorial::MyRoom));
  EXPECT_TRUE(save->IsMyRoomTutorialClear(SaveDataManager::MyRoomTutorial::VideoSinglePlay));
  // Stage 1's earnings, less the broom bought with them; the broom is the one flown now.
  EXPECT_TRUE(save->HasBroom(3));
  // Owning the broom and flying it are separate facts in the save and the setting manager; the
  // first entry of the equipped IDs is the broom.
  EXPECT_EQ(GameInstance::BroomSettingStatusManager()->GetEquipedID()[0], 3);
  // What the race pays depends on how it was flown, so the earnings are taken from the run and not
  // fixed here. Only the price is a constant.
  const testing_support::PointsLedger points = testing_support::Points(run);
  EXPECT_EQ(points.spent, 375);
  // The sum has no opening balance, so it holds only for a save that began with nothing: 500
  // earned would leave 125.
  EXPECT_EQ(save->GetCurrency()[0], points.earned - 375);
}

// Starts in the practice flight itself, past the title, opening and lesson, so a break in the
// second half of the tutorial chain shows up without playing the first.
TEST_F(FirstHourPlayTest, ThePracticeFlightLeadsThroughItsTalkToTheRoomAtNoon) {
  engine::LocalTime::SetProvider([] { return engine::LocalClock{12, 30, 0}; });
  // The start names the master scene, the scene inside it and a step that prepares the save. Only
  // an avatar is stored; the first tutorial is left undone so that the flag checked at the end can
  // come only from this run.
  testing_support::PlanStart start{"MS_SinglePlayer_Gameplay_ja_JP", "SC_Tutorial_00_GamePlay", [] {
                                     const std::uint8_t avatar[6] = {1, 2, 2, 127, 63, 63};
                                     GameInstance::SaveDataManager()->SetAvatarSelectData(avatar);
                                   }};
  // One command to a line: fly, sit through the return talk, close the room's first dialog. That
  // last step is what marks the room's own tutorial as seen.
  const auto run = RunPlan("practice flight\ntalk\ndialog ok\n", start, 900);
  ASSERT_TRUE(run.ok()) << run;
  testing_support::ExpectInOrder(run, {"driver: stage 0 — left for the next scene", "SC_Tutorial_00_GamePlay => SC_Tutorial_00_ReturnScene",
                      "driver: talk SC_Tutorial_00_ReturnScene done", "MS_Adventure_en_US => MS_MyRoom_en_US",
                      "SC_Tutorial_00_ReturnScene => SC_MyRoom_LIGHTING_02_Noon", "driver: dialog ok"});
  SaveDataManager* save = GameInstance::SaveDataManager();
  EXPECT_TRUE(save->IsFirstTutorialClear());
  EXPECT_TRUE(save->IsMyRoomTutorialClear(SaveDataManager::MyRoomTutorial::MyRoom));
}

TEST_F(FirstHourPlayTest, FromTheRoomThePinOfStageOneLeadsThroughItsTutorialAndRaceBackHome) {
  engine::LocalTime::SetProvider([] { return engine::LocalClock{12, 30, 0}; });
  testing_support::PlanStart start{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon", [] {
                                     SaveDataManager* save = GameInstance::SaveDataManager();
                                     const std::uint8_t avatar[6] = {1, 2, 2, 127, 63, 63};
                                     save->SetAvatarSelectData(avatar);
                                     // "Clear" means completed here, not reset: it sets the flag
                                     // IsFirstTutorialClear reads, so the room opens as it does
                                     // for a player past the first lesson.
                                     save->ClearFirstTutorial();
                                   }};
  // The first "dialog ok" answers the room's dialog, the second the one that comes with the map.
  // "next" leaves the finished race for the return talk, where the plan ends.
  const auto run = RunPlan("dialog ok\nroom open map\ndialog ok\nmap stage 1\ntalk\ntutorial\nstage 1\nnext\ntalk\n", start, 1500);
  ASSERT_TRUE(run.ok()) << run;
  testing_support::ExpectInOrder(run, {"SC_MyRoom_LIGHTING_02_Noon => SC_Episode_01_GoScene", "driver: talk SC_Episode_01_GoScene done",
                      "SC_Episode_01_GoScene => SC_Tutorial_01", "SC_Tutorial_01 => SC_SinglePlayer_Map_01",
                      "driver: stage 1 — time",
                      "SC_SinglePlayer_Map_01 => SC_Episode_01_ReturnScene", "driver: talk SC_Episode_01_ReturnScene done"});
  // Checked apart from the ordered list, so the lesson has to finish but its place among the scene
  // changes is not fixed.
  EXPECT_TRUE(run.Logged("driver: tutorial SC_Tutorial_01 done"));
  // The plan stops with the talk, while the change back to the room may still be loading. Hence
  // the wait, and the look into the fixture's live log instead of the finished run.
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("SC_Episode_01_ReturnScene => SC_MyRoom_LIGHTING_02_Noon"));
  EXPECT_EQ(GameInstance::SaveDataManager()->GetStageClearCount(1), 1);
}

}  // namespace
