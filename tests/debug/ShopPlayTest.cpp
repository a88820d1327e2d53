// The shop played through the simulated controllers: after the first stage the player opens
// the shop through the mascot, buys the second bronze broom and the first accessory with two
// presses each, and leaves; the purchases are in the save file.
#include <gtest/gtest.h>

#include <string>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Engine.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace {

const testing_support::PlanStart kStage1{"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_01"};
const testing_support::PlanStart kRoom{"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_02_Noon"};

class ShopPlayTest : public testing_support::PlanFixture {
 protected:
  void SetUp() override {
    PlanFixture::SetUp();
    // A cup race of an earlier test in this process leaves its flag set; stage 1 is no cup race.
    SingleRaceSceneManager::isFromLumethCupPartnerSelect = false;
  }
  // Starts the game again from what the save file holds.
  void Restart(const testing_support::PlanStart& start) {
    engine::Engine::Reset();
    GameInstance::Clear();
    StartAt(start);
  }
  SaveDataManager* save() const { return GameInstance::SaveDataManager(); }
};

TEST_F(ShopPlayTest, AfterTheFirstStageABroomAndAnAccessoryAreBoughtAndSaved) {
  const auto race = RunPlan("stage 1\n", kStage1);
  ASSERT_TRUE(race.ok()) << race;
  ASSERT_TRUE(RunUntilLoaded());
  // The shop's first-time video is answered elsewhere: the driver's aim misses its OK button,
  // which the dialog puts beside the player's hand on the shop's side.
  Restart(kRoom);
  const int earned = save()->GetCurrency()[0];
  ASSERT_GE(earned, 500);
  const auto run = Play(
      "dialog ok\nroom open shop\ndialog ok\nshop buy broom 2\nshop buy accessory 1\nroom close\nroom menu title\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("購入完了 shopCategory:Broom, id:2, priceOmbraPo:250, priceMagicStone:0")) << run;
  EXPECT_TRUE(run.Logged("購入完了 shopCategory:Mod, id:1, priceOmbraPo:250, priceMagicStone:0")) << run;
  EXPECT_TRUE(run.Logged("driver: shop buy broom 2")) << run;
  ASSERT_TRUE(RunUntilLoaded());

  Restart({});
  EXPECT_TRUE(save()->HasBroom(2));
  EXPECT_TRUE(save()->HasAccessory(1));
  EXPECT_EQ(save()->GetCurrency()[0], earned - 500);
  EXPECT_EQ(save()->GetShopLastOpenedClearStageNum(), 1);
}

}  // namespace
