// The shop's rules: which rows a tab lists and in which state, the new marks, reading the
// worksheet, and what a purchase changes in the save record.
#include <gtest/gtest.h>

#include <tuple>

#include "core/masterdata/RuntimeStatusUpdateFromSpreadSheetsService.h"
#include "tests/debug/room/myroom/RoomFixture.h"
#include "support/EngineFixture.h"
#include "room/quib/PlayerInfoQuibPart.h"
#include "room/shop/ShopItemData.h"
#include "room/shop/ShopManager.h"

using namespace engine;
using Category = ShopData::ShopCategory;
using State = ShopItemData::State;

namespace {

// Default headings for the sheets built here, in the order in which ShopRow takes its seven
// values. Rows are read by position, so the order of the cells counts and the spelling of these
// names does not.
const std::vector<std::string> kHeader{"shopId", "shopCategory", "itemId", "priceOmbrahavenPoint",
                                       "priceMagicStone", "visibleStageId", "unlockStageId"};

// Builds a worksheet under the fixed name "Shop". The refusal test looks for that name in the
// logged message, so the two have to change together.
Worksheet Sheet(std::vector<std::vector<std::string>> rows, std::vector<std::string> header = kHeader) {
  return Worksheet::FromRows("Shop", std::move(header), std::move(rows));
}

class ShopDataTest : public testing_support::EngineFixture {};

// The table covers both sides of each threshold. With visible 3 and unlock 5, count 2 is Hidden, 3
// and 4 are Lock, and 5 is Unlock, so both limits are inclusive. The row with visible 5, unlock 0
// and count 0 is Unlock, which shows that a reached unlock threshold wins over a visible threshold
// still ahead. A visible value of -1 wins over everything, ownership included.
TEST(ShopItemStateTest, StateByCountOwnershipAndThresholds) {
  struct Case {
    int visible, unlock, count;
    bool owned;
    State expected;
  };
  const Case cases[] = {
      {3, 5, 0, false, State::Hidden}, {3, 5, 2, false, State::Hidden}, {3, 5, 3, false, State::Lock},
      {3, 5, 4, false, State::Lock},   {3, 5, 5, false, State::Unlock}, {3, 5, 20, false, State::Unlock},
      // Owned: listed as bought at every count, even before it would show.
      {3, 5, 0, true, State::Purchased}, {3, 5, 4, true, State::Purchased}, {3, 5, 9, true, State::Purchased},
      {5, 0, 0, false, State::Unlock},  {0, 0, 0, false, State::Unlock},
      // Never listed, whatever else holds.
      {-1, 0, 20, false, State::Hidden}, {-1, 0, 20, true, State::Hidden}};
  for (const Case& c : cases) {
    // Only the last two values vary. Shop id, category, item and prices stay fixed because the
    // expected state depends on the thresholds, the count and ownership alone.
    ShopRow row{1, 1, 2, 100, 0, c.visible, c.unlock};
    EXPECT_EQ(ShopItemData::StateOf(row, c.count, c.owned), c.expected)
        << "visible " << c.visible << ", unlock " << c.unlock << ", count " << c.count << ", owned " << c.owned;
  }
}

// A row is new when last < visible <= max. With last 2 and max 4, a row visible at 3 is new (2 < 3
// <= 4), one visible at 2 was already shown, and one visible at 5 is not listed yet. When last
// equals max, no value fits between them.
TEST(ShopItemStateTest, NewOnlyForRowsShownSinceTheLastVisit) {
  const std::tuple<int, int, int, bool> cases[] = {
      {3, 2, 4, true}, {2, 2, 4, false}, {5, 2, 4, false}, {4, 2, 4, true}, {4, 4, 4, false}, {0, 0, 0, false}};
  for (const auto& [visible, last, max, expected] : cases)
    EXPECT_EQ(ShopItemData::IsNew(ShopRow{1, 1, 2, 0, 0, visible, 0}, last, max), expected)
        << "visible " << visible << ", last " << last << ", max " << max;
}

TEST_F(ShopDataTest, ReadsCellsByPositionWhateverTheHeadings) {
  ShopData data;
  // The headings are replaced by single letters, so a reader that looked columns up by name would
  // fail here. The second row has a different value in nearly every column, which exposes swapped
  // fields.
  ASSERT_TRUE(data.UpdateStats(Sheet({{"7", "2", "3", "500", "0", "2", "4"}, {"209", "11", "19", "0", "20", "11", "13"}},
                                     {"a", "b", "c", "d", "e", "f", "g"})));
  ASSERT_EQ(data.shopRows.size(), 2u);
  EXPECT_EQ(data.shopRows[0], (ShopRow{7, 2, 3, 500, 0, 2, 4}));
  EXPECT_EQ(data.shopRows[1].ToString(), "ShopRow : 209, 11, 19, 0, 20, 11, 13");
  EXPECT_EQ(data.CreateDict().at(209).priceMagicStone, 20);
  // A sheet without data rows is a successful update, not an error, and it replaces the two rows
  // read before instead of leaving them or adding to them.
  ASSERT_TRUE(data.UpdateStats(Sheet({})));
  EXPECT_TRUE(data.shopRows.empty()) << "a header-only worksheet gives no rows";
}

TEST_F(ShopDataTest, ABrokenWorksheetIsRefusedWholeAndTheRowsStay) {
  ShopData data;
  ASSERT_TRUE(data.UpdateStats(Sheet({{"1", "1", "2", "250", "0", "0", "1"}})));
  // A copy, not a reference, because the later checks must compare with the rows as they were
  // before the refused updates.
  const std::vector<ShopRow> before = data.shopRows;
  const std::vector<std::string> good{"2", "2", "1", "250", "0", "0", "1"};
  // Each case breaks one rule and keeps the rest of its row valid. The repeated id only counts as
  // broken because the good row before it also has shop id 2.
  const std::pair<const char*, std::vector<std::string>> broken[] = {
      {"a short row", {"3", "1", "3", "250", "0", "0"}},
      {"a cell that is not an integer", {"3", "1", "3", "2.5", "0", "0", "1"}},
      {"an empty cell", {"3", "1", "3", "", "0", "0", "1"}},
      {"a repeated shop id", {"2", "1", "3", "250", "0", "0", "1"}},
      {"a broom that has no row", {"3", "1", "77", "250", "0", "0", "1"}},
      {"an accessory that has no row", {"3", "12", "99", "0", "5", "0", "1"}}};
  for (const auto& [what, row] : broken) {
    // Made anew for each case, so a message logged for an earlier broken row cannot satisfy the
    // check of a later one.
    LogCapture capture;
    // The good row comes first, so a reader that stored rows while parsing would already have
    // changed shopRows when it met the broken one.
    EXPECT_FALSE(data.UpdateStats(Sheet({good, row}))) << what;
    EXPECT_EQ(data.shopRows, before) << what;
    // The number is the row's place in the sheet with the header as row 1: the good row is 2 and
    // the broken one 3. The repeated-id case proves it is not the shop id, which is 2 there.
    EXPECT_TRUE(capture.ContainsSubstring("worksheet 'Shop', row '3'")) << what;
  }
  EXPECT_FALSE(data.UpdateStats(Sheet({{"1", "1", "2", "250", "0", "0"}}, {"a", "b", "c", "d", "e", "f"})))
      << "a header of six columns leaves every row short";
  EXPECT_EQ(data.shopRows, before);
}

class ShopManagerTest : public room_testing::RoomFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since entering the room and finding the manager depend on
    // it. A failed ASSERT in SetUp also keeps the test body from running, so tests can use the
    // manager without checking it for null.
    RoomFixture::SetUp();
    EnterRoomAgain();
    manager = FindObjectOfType<ShopManager>();
    ASSERT_NE(manager, nullptr);
    // The second column selects the kind of row: 1 and 11 are brooms, 2 and 12 accessories, 3 and
    // 13 avatar rows. Those from 11 upwards are priced in stones and have 0 in the points column.
    ASSERT_TRUE(data.UpdateStats(Sheet({
        {"1", "1", "2", "250", "0", "0", "1"},    // broom 2
        {"101", "2", "1", "300", "0", "0", "1"},  // accessory 1
        {"201", "12", "8", "0", "5", "4", "6"},   // accessory 8 for stones
        {"209", "11", "19", "0", "20", "11", "13"},
        {"301", "3", "4", "100", "0", "0", "0"},   // an avatar row
        {"302", "13", "4", "0", "5", "0", "0"},
    })));
    // The board has set the manager up with the shipped rows as the room started.
    ASSERT_TRUE(manager->isInit);
    // The manager holds only the address of the fixture's data, so rows that a test edits later
    // are seen through it. The dictionary is set separately, because Init has already run and
    // would not build it again.
    manager->shopData = &data;
    manager->SetShopRowDict(data.CreateDict());
  }
  void SetCurrency(int points, int stones) {
    // Clearing comes first because the two calls below add to the balance. Without it, a second
    // call in the same test would pile up amounts and the exact-price cases would no longer be
    // exact.
    save()->ClearAllOmbraPointAndMagicStone();
    save()->AddOmbrahavenPoint(points);
    save()->AddMagicStone(stones);
  }
  ShopData data;
  ShopManager* manager = nullptr;
};

TEST_F(ShopManagerTest, TheExactPriceBuysAndLeavesNothingAndThePanelFollows) {
  SetCurrency(250, 5);
  EXPECT_FALSE(save()->HasBroom(2));
  EXPECT_EQ(manager->PurchaseByOmbrahavenPoint(1), ShopManager::OK);
  EXPECT_TRUE(save()->HasBroom(2));
  // Two brooms after buying one: the save record already held another, and the purchase adds to
  // the owned ones instead of replacing them.
  EXPECT_EQ(save()->GetBroomIDs(SaveDataManager::StatusHave).size(), 2u);
  EXPECT_EQ(save()->GetCurrency()[0], 0);
  EXPECT_TRUE(log.ContainsSubstring("購入完了 shopCategory:Broom, id:2, priceOmbraPo:250, priceMagicStone:0"));
  // The points are at 0 by now, so this purchase can only be paid from the 5 stones, exactly the
  // price of row 201. GetCurrency holds points at index 0 and stones at index 1.
  EXPECT_EQ(manager->PurchaseByMagicStone(201), ShopManager::OK);
  EXPECT_TRUE(save()->HasAccessory(8));
  EXPECT_EQ(save()->GetCurrency()[1], 0);
  PlayerInfoQuibPart* info = manager->playerInfo.get();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->moneyText.text->text(), "0");
  EXPECT_EQ(info->magicStoneText.richText->text(), "0");
}

TEST_F(ShopManagerTest, RefusedPurchasesChangeNothing) {
  save()->SetAccessoryStatus(1, SaveDataManager::StatusHave);
  struct Case {
    const char* what;
    int shopId;
    bool stones;
    int points, stoneCount;
    int expected;
  };
  // The expected codes separate three outcomes: 3621 for an item already owned, 3622 for too
  // little currency, and 400 for an id or kind of row that this call does not sell. Row 201 costs
  // 0 points, so 1000 points would cover it; its refusal has to come from the category and not
  // from the price.
  const Case cases[] = {
      {"an owned accessory, though affordable", 101, false, 1000, 0, 3621},
      {"one point short", 1, false, 249, 0, 3622},
      {"one stone short", 201, true, 0, 4, 3622},
      {"an unknown shop id", 55, false, 1000, 50, 400},
      {"a stone broom for points", 209, false, 1000, 50, 400},
      {"a stone accessory for points", 201, false, 1000, 50, 400},
      {"a broom for stones", 1, true, 1000, 50, 400},
      {"an accessory for stones", 101, true, 1000, 50, 400},
      {"an avatar row", 301, false, 1000, 50, 400},
      {"a stone avatar row", 302, true, 1000, 50, 400},
  };
  for (const Case& c : cases) {
    SetCurrency(c.points, c.stoneCount);
    // Both lists are read before the purchase and compared afterwards, so an item granted without
    // payment, or a wrong item, would show even when the result code is right.
    const auto brooms = save()->GetBroomIDs(SaveDataManager::StatusHave);
    const auto mods = save()->GetAccessoryIDs(SaveDataManager::StatusHave);
    const int result = c.stones ? manager->PurchaseByMagicStone(c.shopId) : manager->PurchaseByOmbrahavenPoint(c.shopId);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(save()->GetCurrency()[0], c.points) << c.what;
    EXPECT_EQ(save()->GetCurrency()[1], c.stoneCount) << c.what;
    EXPECT_EQ(save()->GetBroomIDs(SaveDataManager::StatusHave), brooms) << c.what;
    EXPECT_EQ(save()->GetAccessoryIDs(SaveDataManager::StatusHave), mods) << c.what;
  }
  EXPECT_TRUE(log.ContainsSubstring("shopId が不正な値です:55"));
  EXPECT_TRUE(log.ContainsSubstring("既に所持しているアイテムです。 shopCategory:Mod, id:1, priceOmbraPo:300"));
  EXPECT_TRUE(log.ContainsSubstring("所持オンポが足りません。 shopCategory:Broom, id:2, priceOmbraPo:250, priceMagicStone:0"));
  EXPECT_TRUE(log.ContainsSubstring("所持魔石が足りません。 shopCategory:Mod_MagicStone, id:8, priceOmbraPo:0, priceMagicStone:5"));
}

TEST_F(ShopManagerTest, NewProductTabsInBroomModStoneOrder) {
  // Clearing stages 1 to 4 sets the upper bound for new rows to 4. Row 209, visible at 11,
  // therefore stays out of every expected list.
  for (int stage = 1; stage <= 4; ++stage) save()->AddStageClearCount_checkThatIsFirstTime(stage);
  ASSERT_EQ(save()->MaxClearStageNumber(), 4);
  const std::tuple<int, std::vector<Category>> cases[] = {
      {0, {Category::Broom, Category::Mod, Category::MagicStone}},  // every row with a threshold in 1-4
      {2, {Category::MagicStone}},                                  // only the stone accessory shows at 4
      {4, {}},
      {6, {}}};
  // Rows visible at 0 are never new: the first broom and accessory rows only count from 1.
  data.shopRows[0].visibleStageId = 1;
  // With thresholds 1 (broom), 2 (accessory) and 4 (stone accessory), last 0 lets all three in,
  // last 2 leaves only the 4, and last 4 or 6 leaves nothing. The result names tabs, so category
  // 12 is reported as MagicStone.
  data.shopRows[1].visibleStageId = 2;
  for (const auto& [last, expected] : cases) {
    save()->SetShopLastOpenedClearStageNum(last);
    EXPECT_EQ(manager->GetNewProductShopCategories(), expected) << "last " << last;
  }
}

TEST_F(ShopManagerTest, InitRunsOnceAndHandsTheRowsToTheRefreshService) {
  // The service must exist under this name before Init is called, as Init is what gives it the
  // rows.
  GameObject* go = GameObject::Create(RuntimeStatusUpdateFromSpreadSheetsService::kObjectName);
  auto* service = go->AddComponent<RuntimeStatusUpdateFromSpreadSheetsService>();
  ShopManager* other = GameObject::Create("OtherShopManager")->AddComponent<ShopManager>();
  other->Init();
  EXPECT_EQ(service->shopData, &ShopData::Shipped());
  EXPECT_EQ(other->ShopRowDict().size(), ShopData::Shipped().shopRows.size());
  // Pointing the manager at the six test rows makes a repeated set-up visible: if Init ran again,
  // the dictionary would be built from these instead of the shipped rows.
  other->shopData = &data;
  other->Init();
  EXPECT_EQ(other->ShopRowDict().size(), ShopData::Shipped().shopRows.size()) << "a second Init changes nothing";
}

}  // namespace
