// The shop played through the simulated controllers: after the first stage the player opens
// the shop through the mascot, buys the second bronze broom and the first accessory with two
// presses each, and leaves; the purchases are in the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "room/shop/ShopListItemView.h"
#include "room/shop/ShopUIController.h"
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
  // The room with `stages` cleared, its first-time dialogs seen, and `points` to spend.
  static testing_support::PlanStart Room(int stages, int points) {
    return {kRoom.masterScene, kRoom.childScene, [stages, points] {
              SaveDataManager* s = GameInstance::SaveDataManager();
              for (int stage = 1; stage <= stages; ++stage) s->AddStageClearCount_checkThatIsFirstTime(stage);
              for (auto step : {SaveDataManager::MyRoomTutorial::MyRoom, SaveDataManager::MyRoomTutorial::VideoShop})
                s->ClearMyRoomTutorial(step);
              s->ClearAllOmbraPointAndMagicStone();
              if (points > 0) s->AddOmbrahavenPoint(points);
            }};
  }
  // Rows a test gives the shop; they outlive the room, which points at them.
  ShopData testRows;
  static ShopUIController* Shop() { return engine::FindObjectOfType<ShopUIController>(); }
  static std::string Text(StringID id) { return GameInstance::LocalizeManager()->GetText(id); }
  // Times the shopkeeper was given the line since the room started.
  static long Queued(MS_OutGame_AC_Enum clip) {
    const auto& voices = Shop()->QueuedVoices();
    return std::count(voices.begin(), voices.end(), static_cast<int>(clip));
  }
};

TEST_F(ShopPlayTest, AfterTheFirstStageABroomAndAnAccessoryAreBoughtAndSaved) {
  const auto race = RunPlan("stage 1\n", kStage1);
  ASSERT_TRUE(race.ok()) << race;
  ASSERT_TRUE(RunUntilLoaded());
  Restart(kRoom);
  const int earned = save()->GetCurrency()[0];
  ASSERT_GE(earned, 500);
  const auto run = Play(
      "dialog ok\nroom open shop\ndialog ok\nshop buy broom 2\nshop buy accessory 1\nroom close\nroom menu title\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("購入完了 shopCategory:Broom, id:2, priceOmbraPo:250, priceMagicStone:0")) << run;
  EXPECT_TRUE(run.Logged("購入完了 shopCategory:Mod, id:1, priceOmbraPo:250, priceMagicStone:0")) << run;
  EXPECT_TRUE(run.Logged("driver: bought broom 2 for 250")) << run;
  EXPECT_TRUE(run.Logged("driver: bought accessory 1 for 250")) << run;
  ASSERT_TRUE(RunUntilLoaded());

  Restart({});
  EXPECT_TRUE(save()->HasBroom(2));
  EXPECT_TRUE(save()->HasAccessory(1));
  EXPECT_EQ(save()->GetCurrency()[0], earned - 500);
  EXPECT_EQ(save()->GetShopLastOpenedClearStageNum(), 1);
}

}  // namespace

namespace {

// The first press asks (the button reads OK, the shopkeeper asks), the second buys: the
// success dialog, the shopkeeper's thanks, and the same row, now sold, still selected.
TEST_F(ShopPlayTest, TheFirstPressAsksTheSecondBuysAndTheRowStaysSelectedAsSold) {
  StartAt(Room(1, 300));
  const auto ask = Play("room open shop\nshop tab broom\npress path Board/BuyButton\nwait 0.5\n");
  ASSERT_TRUE(ask.ok()) << ask;
  ShopUIController* shop = Shop();
  ASSERT_NE(shop->SelectedItem(), nullptr);
  EXPECT_EQ(shop->SelectedItem()->shopId, 1) << "broom 2";
  EXPECT_TRUE(shop->IsConfirm());
  EXPECT_EQ(shop->view->buyButtonView->LabelText(), Text(StringID::MENU_LABEL_OK_CAPS));
  EXPECT_EQ(Queued(MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseConfirmation_Tradlo), 1);
  EXPECT_EQ(Queued(MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseSuccess_Tradlo), 0);

  const auto buy = Play("press path Board/BuyButton\ndialog ok\nwait 0.5\n");
  ASSERT_TRUE(buy.ok()) << buy;
  EXPECT_TRUE(buy.Logged("購入完了 shopCategory:Broom, id:2, priceOmbraPo:250, priceMagicStone:0")) << buy;
  const std::string success = Text(StringID::MENU_MYROOM_SHOP_PURCHASE_SUCCESS);
  EXPECT_TRUE(buy.Logged("driver: dialog ok \"" + success.substr(0, success.find('\n')))) << buy;
  EXPECT_EQ(Queued(MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseSuccess_Tradlo), 1);
  ASSERT_NE(shop->SelectedItem(), nullptr);
  EXPECT_EQ(shop->selectedListItemIndex, 0);
  EXPECT_EQ(shop->SelectedItem()->State, ShopItemData::State::Purchased);
  EXPECT_EQ(shop->view->buyButtonView->LabelText(), Text(StringID::MENU_SHOP_PURCHASED));
  EXPECT_EQ(save()->GetCurrency()[0], 50);
  EXPECT_TRUE(save()->HasBroom(2));
}

// Too little to pay: the shortage dialog, and the shopkeeper names the currency the tab sells
// for; nothing is bought.
TEST_F(ShopPlayTest, AShortPurchaseSaysSoAndTheShopkeeperNamesTheCurrency) {
  struct Case {
    const char* tab;
    MS_OutGame_AC_Enum voice;
  };
  // Six stages cleared unlock the first stone rows.
  const Case cases[] = {{"broom", MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseFailedPoints_Tradlo},
                        {"stones", MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseFailedTicket_Tradlo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    StartAt(Room(6, 0));
    const auto run = Play(std::string("room open shop\nshop tab ") + c.tab +
                          "\npress path Board/BuyButton\npress path Board/BuyButton\ndialog ok\nwait 0.5\n");
    ASSERT_TRUE(run.ok()) << run;
    const std::string shortage = Text(StringID::ERROR_SHOP_PURCHASE_FAILURE_SHORTAGE_POINTS);
    EXPECT_TRUE(run.Logged("driver: dialog ok \"" + shortage.substr(0, shortage.find('\n')))) << run;
    EXPECT_EQ(Queued(c.voice), 1);
    EXPECT_EQ(Queued(c.voice == MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseFailedPoints_Tradlo
                         ? MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseFailedTicket_Tradlo
                         : MS_OutGame_AC_Enum::VOD_OmbraNet_PurchaseFailedPoints_Tradlo),
              0);
    EXPECT_FALSE(run.Logged("購入完了")) << run;
    EXPECT_EQ(Shop()->SelectedItem()->State, ShopItemData::State::Unlock);
    TearDown();
    SetUp();
  }
}

}  // namespace

namespace {

// The avatar tab sells nothing: the broom tab's row does not stay selected there, and buy
// presses buy nothing.
TEST_F(ShopPlayTest, TheEmptyAvatarTabSelectsNothingAndItsBuyButtonBuysNothing) {
  StartAt(Room(1, 1000));
  const auto run = Play(
      "room open shop\nshop tab broom\npress path Tabs/TabAvatar\nwait 0.5\npress path Board/BuyButton\n"
      "press path Board/BuyButton\nwait 1\n");
  ASSERT_TRUE(run.ok()) << run;
  ShopUIController* shop = Shop();
  EXPECT_EQ(shop->currentTab, ShopData::ShopCategory::Avatar);
  EXPECT_EQ(shop->view->shopListView->Count(), 0);
  EXPECT_EQ(shop->SelectedItem(), nullptr);
  EXPECT_FALSE(shop->IsConfirm());
  EXPECT_FALSE(run.Logged("購入完了")) << run;
  EXPECT_FALSE(save()->HasBroom(2));
  EXPECT_EQ(save()->GetCurrency()[0], 1000);
}

}  // namespace

namespace {

// A row whose category and currency grant nothing (an avatar sold for points) is refused: the
// failure dialog shows and nothing is paid.
TEST_F(ShopPlayTest, ARowThatGrantsNothingIsRefusedWithTheFailureDialog) {
  StartAt(Room(1, 1000));
  ShopData& rows = testRows;
  ASSERT_TRUE(rows.UpdateStats(engine::Worksheet::FromRows("Shop", {"a", "b", "c", "d", "e", "f", "g"},
                                                           {{"301", "3", "1", "100", "0", "0", "0"}})));
  ShopManager* manager = Shop()->shopManager.get();
  manager->shopData = &rows;
  manager->SetShopRowDict(rows.CreateDict());
  // The board takes presses once its opening has played: the broom tab's step waits for that.
  const auto tab = Play("room open shop\nshop tab broom\npress path Tabs/TabAvatar\nwait 0.5\n");
  ASSERT_TRUE(tab.ok()) << tab;
  ASSERT_NE(Shop()->SelectedItem(), nullptr);
  EXPECT_EQ(Shop()->SelectedItem()->State, ShopItemData::State::Unlock);
  const auto run = Play("press path Board/BuyButton\npress path Board/BuyButton\ndialog ok\nroom close\n");
  ASSERT_TRUE(run.ok()) << run;
  const std::string failure = Text(StringID::ERROR_SHOP_PURCHASE_FAILURE);
  EXPECT_TRUE(run.Logged("driver: dialog ok \"" + failure.substr(0, failure.find('\n')))) << run;
  EXPECT_FALSE(run.Logged("購入完了")) << run;
  EXPECT_EQ(save()->GetCurrency()[0], 1000);
}

}  // namespace

namespace {

// A tab pressed while the board is still opening is dropped by the room's menu; the driver
// sees nothing happen and presses again, so the step ends with the tab shown, with no wait
// written into the plan.
TEST_F(ShopPlayTest, ATabPressedWhileTheBoardOpensIsPressedAgainAndShows) {
  StartAt(Room(1, 300));
  const auto open = Play("room open shop\n");
  ASSERT_TRUE(open.ok()) << open;
  ASSERT_TRUE(Shop()->IsAnimationPlaying()) << "the board is to be still opening when the tab is pressed";
  const auto run = Play("press path Tabs/TabAvatar\nwait 0.1\n");
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_EQ(Shop()->currentTab, ShopData::ShopCategory::Avatar);
}

}  // namespace
