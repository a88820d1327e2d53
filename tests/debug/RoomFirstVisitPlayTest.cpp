// The campaign's first visit to the private room, played through the controllers in three
// runs on one data folder, each started again from what the save file holds: a new game with
// its avatar, the first stage, and the room: its first dialog, the shop (its video, a broom and
// an accessory bought), on to the customisation (its video, the new broom and the accessory
// equipped), the map (its video) and stage 1's pin, which leaves the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/BroomSettingStatusManager.h"
#include "debug/CampaignRun.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Engine.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace {

using Tutorial = SaveDataManager::MyRoomTutorial;

class RoomFirstVisitPlayTest : public testing_support::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    // A cup race of an earlier test in this process leaves its flag set; stage 1 is no cup race.
    SingleRaceSceneManager::isFromLumethCupPartnerSelect = false;
  }
  // The game started again on the same data folder.
  void Restart(const testing_support::PlanStart& start) {
    ASSERT_TRUE(RunUntilLoaded());
    engine::Engine::Reset();
    GameInstance::Clear();
    StartAt(start);
  }
  SaveDataManager* save() const { return GameInstance::SaveDataManager(); }
};

TEST_F(RoomFirstVisitPlayTest, ANewPlayerBuysEquipsAndGoesOutToTheFirstEpisode) {
  const auto title = RunPlan("new-game\navatar body 1 hair 2 skin 2\n", {});
  ASSERT_TRUE(title.ok()) << title;

  ASSERT_NO_FATAL_FAILURE(Restart({"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_01"}));
  ASSERT_TRUE(save()->IsExistAvatarData());
  const auto race = Play("stage 1\n");
  ASSERT_TRUE(race.ok()) << race;

  ASSERT_NO_FATAL_FAILURE(Restart({"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"}));
  const int earned = save()->GetCurrency()[0];
  ASSERT_GE(earned, 500);
  const auto room = Play(
      "dialog ok\nroom open shop\ndialog ok\nshop buy broom 2\nshop buy accessory 1\nshop to customisation\n"
      "dialog ok\nequip broom 2\nequip accessory 1 slot 0\nroom close\nroom open map\ndialog ok\nmap stage 1\n");
  ASSERT_TRUE(room.ok()) << room;
  testing_support::ExpectInOrder(room, {"購入完了 shopCategory:Broom, id:2, priceOmbraPo:250, priceMagicStone:0",
                       "購入完了 shopCategory:Mod, id:1, priceOmbraPo:250, priceMagicStone:0",
                       "driver: shop to customisation", "driver: equip broom 2",
                       "ChangeCategoryToMods from None", "driver: equip accessory 1 slot 0", "driver: map stage 1"});
  // The pin's scene change goes on after the plan's last step.
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.ContainsSubstring("MS_MyRoom_en_US => MS_Adventure_en_US"));
  EXPECT_TRUE(log.ContainsSubstring("SC_MyRoom_LIGHTING_02_Noon => SC_Episode_01_GoScene"));

  ASSERT_NO_FATAL_FAILURE(Restart({}));
  EXPECT_TRUE(save()->IsExistAvatarData());
  EXPECT_EQ(save()->GetStageClearCount(1), 1);
  EXPECT_TRUE(save()->HasBroom(2));
  EXPECT_TRUE(save()->HasAccessory(1));
  EXPECT_EQ(GameInstance::BroomSettingStatusManager()->GetEquipedID(), (std::vector<std::uint8_t>{2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(save()->GetCurrency()[0], earned - 500);
  for (Tutorial step : {Tutorial::MyRoom, Tutorial::VideoSinglePlay, Tutorial::VideoBroomCustomization,
                        Tutorial::VideoShop, Tutorial::FocusSinglePlayStagePin})
    EXPECT_TRUE(save()->IsMyRoomTutorialClear(step)) << engine::EnumName(step);
}

}  // namespace
