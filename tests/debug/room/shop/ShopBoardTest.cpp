// The shop board in the shipped room, opened and closed as the mascot does: the shopkeeper's
// greeting, the guidance focus, the first row's selection and the flicks that move it.
#include <gtest/gtest.h>

#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/vr/VRRuntime.h"
#include "tests/debug/room/myroom/RoomFixture.h"
#include "room/shop/ShopListItemView.h"
#include "room/shop/ShopUIController.h"

using namespace engine;
using Category = ShopData::ShopCategory;
using Tutorial = SaveDataManager::MyRoomTutorial;

namespace {

// Holds the shop of the room entered last and a table of its own that can stand in for the shipped
// one. A test calls Enter first, which finds `shop`, then UseRows if it needs a set number of
// rows, and only then Open, so that the list is filled from the new rows.
class ShopBoardTest : public room_testing::RoomFixture {
 protected:
  // Enters the room with `stages` cleared and the shop last closed at `last`.
  void Enter(int stages, int last, bool firstShopVisit = false) {
    EnterRoom([&](SaveDataManager& s) {
      s.ClearMyRoomTutorial(Tutorial::MyRoom);
      if (!firstShopVisit) s.ClearMyRoomTutorial(Tutorial::VoiceShopFirstOpen);
      for (int stage = 1; stage <= stages; ++stage) s.AddStageClearCount_checkThatIsFirstTime(stage);
      s.SetShopLastOpenedClearStageNum(last);
    });
    shop = FindObjectOfType<ShopUIController>();
    ASSERT_NE(shop, nullptr);
    RunFrames(2);
  }
  // Gives the shop `n` broom rows, all for sale.
  void UseRows(int n) {
    std::vector<std::vector<std::string>> rows;
    // The first column is the row's id, counted from 1. The third runs from 2 to 19 and then
    // starts over: i = 0 gives 2, i = 17 gives 19 and i = 18 gives 2 again.
    for (int i = 0; i < n; ++i) rows.push_back({std::to_string(i + 1), "1", std::to_string(2 + i % 18), "100", "0", "0", "0"});
    ASSERT_TRUE(data.UpdateStats(Worksheet::FromRows("Shop", {"a", "b", "c", "d", "e", "f", "g"}, rows)));
    // The manager gets a pointer to the fixture's own table, not a copy, so `data` has to stay
    // alive for as long as the shop uses it.
    shop->shopManager->shopData = &data;
    shop->shopManager->SetShopRowDict(data.CreateDict());
  }
  void Open() {
    shop->SelectedAction();
    RunFrames(2);
  }
  // One flick is a press and a release with two frames after each. Without the release the next
  // call would find the button still down, and there would be no new press to react to.
  void Flick(VRButton direction) {
    VRRuntime::SetButton(direction, VRHand::Right, true);
    RunFrames(2);
    VRRuntime::SetButton(direction, VRHand::Right, false);
    RunFrames(2);
  }
  std::vector<int> VoicesAfterOpening(double seconds) {
    // Remembers how many voices were queued before, so that only those added by this opening are
    // returned.
    const size_t before = shop->QueuedVoices().size();
    Open();
    RunSeconds(seconds);
    return {shop->QueuedVoices().begin() + static_cast<long>(before), shop->QueuedVoices().end()};
  }
  ShopListView* List() const { return shop->view->shopListView.get(); }
  ShopUIController* shop = nullptr;
  ShopData data;
};

// The shop queues its voices as plain numbers, so the clips are converted before they are
// compared.
constexpr int V(MS_OutGame_AC_Enum clip) { return static_cast<int>(clip); }

TEST_F(ShopBoardTest, TheFirstOpeningGreetsOnceAfterASecond) {
  Enter(1, 0, true);
  Open();
  // Together with the 0.2 s below this brackets the one-second delay: nothing at 0.9 s, the
  // greeting by 1.1 s.
  RunSeconds(0.9);
  EXPECT_TRUE(shop->QueuedVoices().empty());
  RunSeconds(0.2);
  EXPECT_EQ(shop->QueuedVoices(), (std::vector<int>{V(MS_OutGame_AC_Enum::VOD_OmbraNet_FirstOpen_Tradlo)}));
  EXPECT_TRUE(save()->IsMyRoomTutorialClear(Tutorial::VoiceShopFirstOpen));
}

TEST_F(ShopBoardTest, LaterOpeningsNameTheTabsWithNewProducts) {
  using C = MS_OutGame_AC_Enum;
  // `stages` is the number of cleared stages and `last` the count stored when the shop was last
  // closed. A product is new if its threshold lies above `last` and not above `stages`: going from
  // 2 to 4 takes in 3 and 4 but not 2, and going from 1 to 1 takes in nothing, which leaves the
  // opening line alone.
  struct Case {
    int stages, last;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {1, 1, {V(C::VOD_OmbraNet_OpenOmbraNet_Tradlo)}},
      // Count 1 shows the silver brooms; nothing else has a threshold of 1.
      {1, 0, {V(C::VOD_OmbraNet_OpenOmbraNet_Tradlo), V(C::VOD_OmbraNet_ProductListBroom_Tradlo),
              V(C::VOD_OmbraNet_GuideNewProduct_Tradlo)}},
      // Count 4 from 2: the gold brooms (3), the rank-3 accessories (4) and their stone rows.
      {4, 2, {V(C::VOD_OmbraNet_OpenOmbraNet_Tradlo), V(C::VOD_OmbraNet_ProductListBroom_Tradlo),
              V(C::VOD_OmbraNet_ProductListMod_Tradlo), V(C::VOD_OmbraNet_ProductListTicket_Tradlo),
              V(C::VOD_OmbraNet_GuideNewProduct_Tradlo)}},
      // Count 2 from 1: only accessories of rank 2.
      {2, 1, {V(C::VOD_OmbraNet_OpenOmbraNet_Tradlo), V(C::VOD_OmbraNet_ProductListMod_Tradlo),
              V(C::VOD_OmbraNet_GuideNewProduct_Tradlo)}},
  };
  for (const Case& c : cases) {
    Enter(c.stages, c.last);
    EXPECT_EQ(VoicesAfterOpening(1.1), c.expected) << "count " << c.stages << ", last " << c.last;
    shop->UnSelectedAction();
    // Each case needs a save and a room of its own, because the clears and the stored count of one
    // case would change what is new in the next.
    TearDown();
    SetUp();
  }
}

TEST_F(ShopBoardTest, ClosingEndsTheOpeningsTimersAndStoresTheCount) {
  Enter(3, 0, true);
  Open();
  RunSeconds(0.5);
  shop->UnSelectedAction();
  // The count is stored by closing, not by opening, so it is checked right after the board closes.
  EXPECT_EQ(save()->GetShopLastOpenedClearStageNum(), 3);
  // Long enough to pass both delays of an opening, the greeting after one second and the focus
  // after two, so a timer that survived the closing would show itself here.
  RunSeconds(3);
  EXPECT_TRUE(shop->QueuedVoices().empty()) << "no greeting plays in the room";
  EXPECT_FALSE(save()->IsMyRoomTutorialClear(Tutorial::VoiceShopFirstOpen)) << "the first greeting is kept for later";
  EXPECT_FALSE(shop->view->Focus(0)->gameObject()->activeSelf()) << "no focus shows on a closed board";
  EXPECT_FALSE(shop->view->shopListArrowIcon->activeSelf());
  // Reopened at once: one greeting, a second after this opening.
  Open();
  RunSeconds(0.5);
  shop->UnSelectedAction();
  Open();
  // A timer left over from the opening just closed would fire about half a second into this one.
  // Together with this opening's own it would queue the greeting twice, but the list below allows
  // it once.
  RunSeconds(1.1);
  EXPECT_EQ(shop->QueuedVoices(), (std::vector<int>{V(MS_OutGame_AC_Enum::VOD_OmbraNet_FirstOpen_Tradlo)}));
  // Brings the time since this opening to 2.1 s, just past the delay of the focus.
  RunSeconds(1.0);
  EXPECT_TRUE(shop->view->Focus(0)->gameObject()->activeSelf()) << "the accessory tab's focus after 2 s";
}

TEST_F(ShopBoardTest, OpeningSelectsTheFirstBroomAndShowsItsPriceAndDetail) {
  Enter(0, 0);
  Open();
  ShopListItemView* first = List()->GetFirstItemView();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shop->SelectedItem(), first);
  EXPECT_EQ(first->shopId, 1);
  EXPECT_EQ(first->State, ShopItemData::State::Lock) << "broom 2 unlocks at the first clear";
  // The row is selected even though it is locked, and shows that with the gray variant of the
  // animation.
  EXPECT_EQ(first->LastAnimation(), ShopListItemView::AnimationName::Selected_Gray);
  BuyButtonView* buy = shop->view->buyButtonView.get();
  EXPECT_EQ(buy->LabelSize(), BuyButtonView::Size::Small);
  EXPECT_NE(buy->LabelText().find('1'), std::string::npos) << buy->LabelText();
  EXPECT_EQ(buy->priceText.text->text(), "250");
  EXPECT_EQ(shop->view->itemDetailView->statusViewSpeed->LitSegments(), 1);
  ASSERT_TRUE(shop->view->itemPreview);
  EXPECT_EQ(shop->view->itemPreview->transform()->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  // The preview hangs from the board's own anchor, so it moves along with the board.
  EXPECT_EQ(shop->view->itemPreview->transform()->parent(), shop->view->itemPreviewPosition.get());
  EXPECT_TRUE(shop->view->shopListArrowIcon->activeSelf());
}

TEST_F(ShopBoardTest, FlicksMoveTheSelectionAndScrollTheWindowFromTheFourthRow) {
  Enter(0, 0);
  UseRows(10);
  Open();
  std::vector<std::pair<int, int>> seen;  // selection, first row of the window
  for (int i = 0; i < 9; ++i) {
    Flick(VRButton::ThumbstickDown);
    seen.push_back({shop->selectedListItemIndex, List()->FirstIndex()});
    EXPECT_EQ(shop->SelectedItem(), List()->GetItemView(shop->selectedListItemIndex));
  }
  // Seven of the ten rows fit, so the window's first row ends at 10 - 7 = 3. Going down, the
  // window follows so that the selection stays its third row: selection 3 gives 1, 4 gives 2 and 5
  // gives 3, where it stops.
  const std::vector<std::pair<int, int>> down{{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}};
  EXPECT_EQ(seen, down);
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    Flick(VRButton::ThumbstickUp);
    seen.push_back({shop->selectedListItemIndex, List()->FirstIndex()});
  }
  // Going up, the window stays put until the selection would rise above its fifth row: 8 and 7
  // leave it at 3, 6 gives 2 and 5 gives 1. The scroll position thus depends on the direction as
  // well as on the selection.
  const std::vector<std::pair<int, int>> up{{8, 3}, {7, 3}, {6, 2}, {5, 1}};
  EXPECT_EQ(seen, up);
  // Ten rows were passed through with only seven views made, so views are reused as the window
  // moves.
  EXPECT_EQ(List()->CreatedViewCount(), 7);
}

TEST_F(ShopBoardTest, SevenRowsNeverScrollAndTheEndsHoldTheSelection) {
  Enter(0, 0);
  UseRows(7);
  Open();
  // Six flicks reach the last of the seven rows; the other two show that the selection stays there
  // and does not wrap round to the top.
  for (int i = 0; i < 8; ++i) Flick(VRButton::ThumbstickDown);
  EXPECT_EQ(shop->selectedListItemIndex, 6);
  EXPECT_EQ(List()->FirstIndex(), 0);
  for (int i = 0; i < 8; ++i) Flick(VRButton::ThumbstickUp);
  EXPECT_EQ(shop->selectedListItemIndex, 0);
  EXPECT_EQ(List()->FirstIndex(), 0);
  EXPECT_EQ(shop->SelectedItem(), List()->GetFirstItemView());
}

TEST_F(ShopBoardTest, FlicksWhileTheShopIsClosedMoveNothing) {
  Enter(0, 0);
  UseRows(10);
  Open();
  Flick(VRButton::ThumbstickDown);
  // Makes sure that flicks do work on the open board; otherwise the checks after closing would
  // prove nothing.
  ASSERT_EQ(shop->selectedListItemIndex, 1);
  shop->UnSelectedAction();
  // The map's zoom reads the same flicks.
  for (int i = 0; i < 5; ++i) Flick(VRButton::ThumbstickDown);
  // Closing takes the selection from 1 back to 0, and it has to stay there: five flicks that were
  // still listened to would have moved it on.
  EXPECT_EQ(shop->selectedListItemIndex, 0);
  EXPECT_EQ(shop->SelectedItem(), nullptr);
  EXPECT_EQ(shop->listScrollIndex, 0);
}

}  // namespace
