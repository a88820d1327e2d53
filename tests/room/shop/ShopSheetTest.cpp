// The shipped shop rows: what each category sells at which price and threshold, and that the
// prices fit what the stages pay.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/masterdata/MasterData.h"
#include "room/shop/ShopData.h"
#include "support/EngineFixture.h"

namespace {

using Category = ShopData::ShopCategory;

class ShopSheetTest : public testing_support::EngineFixture {
 protected:
  const std::vector<ShopRow>& Rows() const { return ShopData::Shipped().shopRows; }
  // Returns the first row that sells this item in this category, or null. The null is a valid
  // answer for magic-stone rows, which not every item has.
  const ShopRow* Find(Category category, int itemId) const {
    for (const ShopRow& r : Rows())
      if (r.shopCategory == static_cast<int>(category) && r.itemId == itemId) return &r;
    return nullptr;
  }
};

TEST_F(ShopSheetTest, BroomsAccessoriesAndStoneRowsFollowTheirFamiliesAndRanks) {
  // The loops below look up 18 brooms and 15 accessories, 33 rows sold for points. The other nine
  // include broom 19's magic-stone row and one for each accessory of rank 3 or higher.
  ASSERT_EQ(Rows().size(), 42u);
  std::set<int> ids;
  for (const ShopRow& r : Rows()) {
    // insert() reports false for an id already in the set, so a shop id used twice fails on its
    // second row.
    EXPECT_TRUE(ids.insert(r.shopId).second) << r.ToString();
    EXPECT_LE(r.unlockStageId, 13) << "no stage above 13 can be reached to unlock " << r.ToString();
    // An item may be on show before it can be bought, but must never be for sale while still
    // hidden.
    EXPECT_LE(r.visibleStageId, r.unlockStageId) << r.ToString();
    EXPECT_NE(r.shopCategory, static_cast<int>(Category::Avatar)) << r.ToString();
    EXPECT_NE(r.shopCategory, static_cast<int>(Category::Avatar_MagicStone)) << r.ToString();
  }
  // Family by broom id: (first id, visible, unlock).
  const std::map<int, std::pair<int, int>> families{{2, {0, 1}},  {4, {1, 3}},   {7, {3, 5}},  {10, {5, 7}},
                                                    {13, {7, 9}}, {16, {9, 11}}, {19, {11, 13}}};
  for (int broom = 2; broom <= 19; ++broom) {
    const ShopRow* r = Find(Category::Broom, broom);
    ASSERT_NE(r, nullptr) << "broom " << broom;
    // upper_bound finds the first family that starts after this broom, and one step back is the
    // broom's own. Broom 6 finds 7 and steps back to 4, so visible 1, unlock 3; broom 19 finds the
    // end and steps back to 19. A broom below 2 would have no family to step back to.
    const auto& [visible, unlock] = std::prev(families.upper_bound(broom))->second;
    // Shop ids 1 to 18 follow the brooms, and the price grows by 125 per broom: 250 for broom 2,
    // 2375 for broom 19.
    EXPECT_EQ(*r, (ShopRow{broom - 1, 1, broom, 125 * broom, 0, visible, unlock})) << r->ToString();
  }
  // A stones value of 0 means that the rank has no magic-stone row at all, not one that is free.
  const std::map<int, std::tuple<int, int, int, int>> byRank{// price, visible, unlock, stones
                                                              {1, {250, 0, 1, 0}},   {2, {500, 2, 4, 0}},
                                                              {3, {800, 4, 6, 5}},   {4, {1200, 6, 8, 8}},
                                                              {5, {1600, 8, 10, 12}}};
  const MasterData& md = MasterData::Instance();
  for (int mod = 1; mod <= 15; ++mod) {
    const AccessoryStatus* a = md.FindAccessory(mod);
    ASSERT_NE(a, nullptr);
    // at() throws for a rank outside 1 to 5, so an accessory of a new rank needs a line in the
    // table first.
    const auto& [price, visible, unlock, stones] = byRank.at(a->rank);
    const ShopRow* r = Find(Category::Mod, mod);
    ASSERT_NE(r, nullptr) << "accessory " << mod;
    EXPECT_EQ(*r, (ShopRow{100 + mod, 2, mod, price, 0, visible, unlock})) << r->ToString();
    const ShopRow* s = Find(Category::Mod_MagicStone, mod);
    // Checked both ways: the low ranks must not have a stone row, and the others must.
    EXPECT_EQ(s != nullptr, stones > 0) << "accessory " << mod;
    if (s) {
      // The row's own id is put into the expected one, so the id's value is left open here; only
      // its uniqueness is checked, above.
      EXPECT_EQ(*s, (ShopRow{s->shopId, 12, mod, 0, stones, visible, unlock})) << s->ToString();
    }
  }
  const ShopRow* nova = Find(Category::Broom_MagicStone, 19);
  ASSERT_NE(nova, nullptr);
  EXPECT_EQ(*nova, (ShopRow{209, 11, 19, 0, 20, 11, 13}));
}

// A player who wins every race and its place task, passes no rings and scores only the basic
// points on hunts plays stages 1-12, seven cup races and stage 14, and buys the second bronze
// broom and each family's first broom as soon as it unlocks.
TEST_F(ShopSheetTest, TheReferencePlayerAffordsEachFamilysFirstBroomWhenItUnlocks) {
  const MasterData& md = MasterData::Instance();
  // What one win pays. Stages count from 1 and the reward arrays from 0; the product is cut to
  // whole points. The first clear adds the points of each challenge of that stage with a rank of
  // at least 1.
  const auto pay = [&](int stage, bool first) {
    const int i = stage - 1;
    int points = static_cast<int>(md.rewardData.basicOmbrahavenPoint_Array[i] * md.rewardData.rank1_Array[i]);
    if (first)
      for (size_t c = 0; c < md.stageChallenge.stageIDArray.size(); ++c)
        if (md.stageChallenge.stageIDArray[c] == stage && md.stageChallenge.object_RankArray[c] >= 1)
          points += md.stageChallenge.ombrapointArray[c];
    return points;
  };
  std::vector<int> plays;
  for (int s = 1; s <= 12; ++s) plays.push_back(s);
  for (int cup = 0; cup < 7; ++cup) plays.push_back(13);
  plays.push_back(14);

  std::vector<int> wanted{2, 4, 7, 10, 13, 16, 19};
  std::set<int> cleared;
  // lowest starts far above any balance, so the first purchase always replaces it.
  int money = 0, lowest = 1 << 30, earned = 0, count = 0;
  std::vector<std::pair<int, int>> bought;  // (broom, cleared count)
  for (int stage : plays) {
    // False for the second to seventh cup race, which therefore pay the basic points without the
    // challenge bonus.
    const bool first = cleared.insert(stage).second;
    money += pay(stage, first);
    earned += pay(stage, first);
    while (cleared.contains(count + 1)) ++count;
    // Buys whatever has unlocked by now. erase() returns the next element, so the iterator is
    // advanced by hand only when a broom stays on the list.
    for (auto it = wanted.begin(); it != wanted.end();) {
      const ShopRow* r = Find(Category::Broom, *it);
      ASSERT_NE(r, nullptr);
      // count is the length of the unbroken run of cleared stages from stage 1, so it stays at 13
      // through all seven cup races.
      if (r->unlockStageId > count) {
        ++it;
        continue;
      }
      ASSERT_GE(money, r->priceOmbrahavenPoint) << "broom " << *it << " at count " << count << " with " << money;
      money -= r->priceOmbrahavenPoint;
      // Taken right after paying, when the balance is at its lowest.
      lowest = std::min(lowest, money);
      bought.push_back({*it, count});
      it = wanted.erase(it);
    }
  }
  EXPECT_TRUE(wanted.empty());
  const std::vector<std::pair<int, int>> expected{{2, 1}, {4, 3}, {7, 5}, {10, 7}, {13, 9}, {16, 11}, {19, 13}};
  EXPECT_EQ(bought, expected);
  // The tightest moment is pinned exactly, so a small change to a price or a reward on the way
  // shows up here. The seven brooms cost 125 × 71 = 8875 points together.
  EXPECT_EQ(lowest, 210);
  EXPECT_NEAR(earned, 17000, 500);
}

}  // namespace
