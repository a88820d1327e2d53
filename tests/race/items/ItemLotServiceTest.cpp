/*
 * Checks how an item box draws an item and what happens when the player, a racer or something else
 * touches it. The draw tests call rotItem many times on rows of three weights and compare counts
 * with the expected shares. The contact tests rig the row so that one item is certain, then either
 * call the trigger handler through Touch or place the box in reach and let a frame run. The item
 * is read from magic or the racer, and a Ref taken beforehand tells whether the box is gone.
 */
#include "race/items/ItemLotService.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/Random.h"
#include "engine/vr/VRRuntime.h"
#include "race/items/ItemsFixture.h"

using ITEM = ItemLot::ITEM;
using Difficulty = SaveDataManager::Difficulty;

namespace {

constexpr const char* kBoxTemplate = "templates/race/PF_SingleRaceItemCube";
// One test compares the whole log line with this text, and others search for its opening words, so
// a reworded message has to be changed in each place.
constexpr const char* kLostDrawError = "アイテム抽選漏れ発生！ ItemLotをPullDataしたほうがいいかも。一旦キノコ付与";

class ItemLotServiceTest : public items_test::ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    StartMagicScene();
  }

  // A box from the shipped template, far from the player unless placed.
  ItemLotService* MakeBox(engine::Vector3 at = {0, 0, 300}) {
    const engine::Prefab* prefab = engine::Prefab::Load(kBoxTemplate);
    EXPECT_NE(prefab, nullptr);
    engine::GameObject* go = engine::Instantiate(*prefab, at, engine::Quaternion::identity());
    auto* box = go->GetComponent<ItemLotService>();
    RunFrames(1);  // the box starts and finds the player
    return box;
  }

  // Counts of items 1 to 3 over n draws.
  std::array<int, 4> Draws(ItemLotService& box, const ItemLot& lot, bool player, int n) {
    // Indexed by item number, so element 0 has no item and the array needs four entries for three
    // items.
    std::array<int, 4> counts{};
    for (int i = 0; i < n; ++i) {
      int item = box.rotItem(lot, player);
      EXPECT_GE(item, 1);
      EXPECT_LE(item, 3);
      counts[static_cast<size_t>(item)]++;
    }
    return counts;
  }

  void Touch(ItemLotService& box, engine::Component& who) {
    // Calls the handler directly, so the box can stand far away and no physics step is needed. The
    // object behind who must have a collider, since the result is dereferenced unchecked.
    box.OnTriggerEnter(*who.gameObject()->GetComponent<engine::Collider>());
  }
};

TEST_F(ItemLotServiceTest, DrawsInTheRatioOfTheWeightsAndTheAccessoryDoublesTheLongDashForThePlayerOnly) {
  ItemLotService* box = MakeBox();
  const ItemLot lot = Lot(10, 10, 80);
  constexpr int n = 36000;
  // With the accessory the weights 10, 10, 80 act as 10, 10, 160. The total becomes 180 and the
  // long dash rises from 0.8 to about 0.89, but only when the draw is for the player.
  struct Case {
    bool accessory;
    bool player;
    std::array<double, 3> share;
  } cases[] = {
      {false, true, {0.1, 0.1, 0.8}},
      {false, false, {0.1, 0.1, 0.8}},
      {true, true, {10.0 / 180, 10.0 / 180, 160.0 / 180}},
      {true, false, {0.1, 0.1, 0.8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.accessory ? "accessory 8, " : "no accessory, ") + (c.player ? "player" : "racer"));
    EquipAccessory(c.accessory ? ItemLotService::kLongDashAccessory : 0);
    // Seeding again for each case gives them all the same random sequence, so a difference in
    // counts comes from the weights.
    engine::Random::InitState(17);
    auto counts = Draws(*box, lot, c.player, n);
    // Over 36000 draws a share typically strays by about 0.002, so 0.01 leaves room for chance and
    // still tells 0.8 from 0.89.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(counts[static_cast<size_t>(i + 1)] / double(n), c.share[static_cast<size_t>(i)], 0.01) << "item " << i + 1;
  }
  // The row itself is never changed by the doubling.
  EXPECT_EQ(lot.columnArray, (std::vector<std::int32_t>{10, 10, 80}));
  // The doubled total of 180 must not be written back, or later draws would use the wrong sum.
  EXPECT_EQ(lot.lotTotal, 100);
  EXPECT_FALSE(log.ContainsSubstring("アイテム抽選漏れ"));
}

TEST_F(ItemLotServiceTest, AnItemOfWeightZeroNeverComes) {
  ItemLotService* box = MakeBox();
  engine::Random::InitState(3);
  struct Case {
    ItemLot lot;
    int never;
  } cases[] = {{Lot(0, 50, 50), 1}, {Lot(50, 0, 50), 2}, {Lot(50, 50, 0), 3}, {Lot(0, 0, 1), 1}};
  for (const auto& c : cases) {
    auto counts = Draws(*box, c.lot, true, 5000);
    EXPECT_EQ(counts[static_cast<size_t>(c.never)], 0) << "item " << c.never;
  }
  // r = T is the last weight's, not an error.
  EXPECT_FALSE(log.ContainsSubstring("アイテム抽選漏れ"));
}

TEST_F(ItemLotServiceTest, AStoredTotalAboveTheWeightsGivesTheMushroomWithTheError) {
  ItemLotService* box = MakeBox();
  engine::Random::InitState(5);
  // Weights 0, 50, 50 but a total of 150: every mushroom comes from the lost draw.
  auto counts = Draws(*box, Lot(0, 50, 50, 150), false, 3000);
  // The weights cover 100 of 150, so about a third of the draws, near 1000 of 3000, fall past the
  // last weight. The bound of 800 allows for chance.
  EXPECT_GT(counts[1], 800);
  int errors = 0;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error && line.text == kLostDrawError) ++errors;
  // Item 1 has weight 0 and so cannot be drawn in the normal way; each time it appears there must
  // be one error line.
  EXPECT_EQ(errors, counts[1]);
}

TEST_F(ItemLotServiceTest, TheSavedDifficultyPicksTheRow) {
  ItemLotService* box = MakeBox();
  struct Case {
    int difficulty;
    const ItemLot* row;
  } cases[] = {{0, &box->itemLot1st}, {1, &box->itemLot1stHard}, {2, &box->itemLot1stVeryHard}, {3, &box->itemLot1st},
               {-1, &box->itemLot1st}};
  for (const auto& c : cases) {
    save->SetDifficulty(static_cast<Difficulty>(c.difficulty));
    // Compares addresses, so the method has to return the box's own row and not a copy.
    EXPECT_EQ(&box->GetCurrentRankLot(), c.row) << "difficulty " << c.difficulty;
  }
  // The shipped box takes the shipped rows.
  EXPECT_EQ(box->itemLot1st.situationName, "1st");
  EXPECT_EQ(box->itemLot1stHard.situationName, "1st_Hard");
  EXPECT_EQ(box->itemLot1stVeryHard.situationName, "1st_VeryHard");
  EXPECT_GT(box->itemLot1stVeryHard.lotTotal, 0);
}

TEST_F(ItemLotServiceTest, ThePlayerFlyingIntoTheBoxDrawsFeelsItAndTheBoxGoes) {
  ItemLotService* box = MakeBox();
  // The box is destroyed during the test, and the Ref can still be asked about it afterwards,
  // unlike the raw pointer.
  engine::Ref<ItemLotService> handle(box);
  // With all the weight on the third item the draw is certain, whatever the random state.
  box->itemLot1st = Lot(0, 0, 10);
  save->SetDifficulty(Difficulty::Normal);
  // Half a metre from the player, so the contact comes from the physics step and not from a direct
  // call to the handler.
  box->transform()->SetPosition(player->transform()->position() + engine::Vector3{0, 0, 0.5f});
  RunFrames(1);
  EXPECT_TRUE(log.Contains("ItemLotService Trigger Enter = Player"));
  EXPECT_TRUE(magic->isIhaveItem);
  EXPECT_EQ(magic->hasItemID, static_cast<int>(ITEM::LONG_DASH));
  EXPECT_TRUE(log.Contains("<color=green>抽選結果：LONG_DASH</color>"));
  EXPECT_TRUE(itemGetEffect->activeSelf());
  EXPECT_FALSE(handle);
  // The vibration is read one frame after the frame of the contact.
  RunFrames(1);
  EXPECT_GT(engine::VRRuntime::ControllerVibration(engine::VRHand::Right).amplitude, 0.0f);
  EXPECT_GT(engine::VRRuntime::ControllerVibration(engine::VRHand::Left).amplitude, 0.0f);
}

TEST_F(ItemLotServiceTest, AHeldItemStaysTheBoxGoesAndTheEffectDependsOnTheHeadset) {
  struct Case {
    HMDDeivceType headset;
    bool effect;
  } cases[] = {{HMDDeivceType::OculusQuest2, true}, {HMDDeivceType::OculusPC, true}, {HMDDeivceType::OculusQuest, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.headset));
    gm->currentHMDDevice = c.headset;
    itemGetEffect->SetActive(false);
    magic->isIhaveItem = true;
    magic->hasItemID = static_cast<int>(ITEM::CURSE_OF_WITCH);
    ItemLotService* box = MakeBox();
    engine::Ref<ItemLotService> handle(box);
    // A draw here could only give the mushroom, so an overwritten item would show up against the
    // held curse.
    box->itemLot1st = Lot(10, 0, 0);
    // Cleared each round so that the search for a draw result covers this touch alone.
    log.Clear();
    Touch(*box, *magic);
    EXPECT_EQ(magic->hasItemID, static_cast<int>(ITEM::CURSE_OF_WITCH));
    EXPECT_FALSE(log.ContainsSubstring("抽選結果"));
    EXPECT_EQ(itemGetEffect->activeSelf(), c.effect);
    // The touch only starts the removal; the handle is checked once a frame has passed.
    RunFrames(1);
    EXPECT_FALSE(handle);
  }
  // Without the scene's entry the player's own effect manager shows the look.
  gm->currentHMDDevice = HMDDeivceType::OculusQuest2;
  race->buffEffectManagerArray.clear();
  itemGetEffect->SetActive(false);
  Touch(*MakeBox(), *magic);
  EXPECT_TRUE(itemGetEffect->activeSelf());

  // The first-generation stand-alone headset also gets no look when an item is drawn.
  gm->currentHMDDevice = HMDDeivceType::OculusQuest;
  magic->isIhaveItem = false;
  itemGetEffect->SetActive(false);
  ItemLotService* box = MakeBox();
  Touch(*box, *magic);
  EXPECT_TRUE(magic->isIhaveItem);
  EXPECT_FALSE(itemGetEffect->activeSelf());
}

TEST_F(ItemLotServiceTest, ARacerDrawsOnlyWhenEmptyHandedAndTakesTheBoxEitherWay) {
  SingleRaceCPU* empty = AddRacer(1);
  SingleRaceCPU* holding = AddRacer(2, {600, 0, 0});
  // The held mushroom differs from the curse the second box would give, so a wrong draw would
  // change the id.
  holding->hasItem = true;
  holding->hasItemID = static_cast<int>(ITEM::MUSHROOM_DASH);
  EquipAccessory(ItemLotService::kLongDashAccessory);  // the player's accessory does nothing for racers

  ItemLotService* first = MakeBox();
  engine::Ref<ItemLotService> firstHandle(first);
  first->itemLot1st = Lot(0, 10, 0);
  Touch(*first, *empty);
  EXPECT_TRUE(empty->hasItem);
  EXPECT_EQ(empty->hasItemID, static_cast<int>(ITEM::CURSE_OF_WITCH));
  EXPECT_TRUE(log.Contains("<color=green>NPC抽選結果：CURSE_OF_WITCH</color>"));

  ItemLotService* second = MakeBox();
  engine::Ref<ItemLotService> secondHandle(second);
  second->itemLot1st = Lot(0, 10, 0);
  Touch(*second, *holding);
  EXPECT_EQ(holding->hasItemID, static_cast<int>(ITEM::MUSHROOM_DASH));
  EXPECT_FALSE(magic->isIhaveItem);
  RunFrames(1);
  EXPECT_FALSE(firstHandle);
  EXPECT_FALSE(secondHandle);
}

TEST_F(ItemLotServiceTest, OtherContactsAndOtherScenesOnlyLog) {
  SingleRaceCPU* racer = AddRacer(1);
  auto* stranger = engine::GameObject::Create("Stranger");
  stranger->AddComponent<engine::SphereCollider>();
  ItemLotService* box = MakeBox();
  engine::Ref<ItemLotService> handle(box);

  // The stranger has a collider but neither a player's nor a racer's components. Its contact is
  // logged by name and leaves the box in place.
  box->OnTriggerEnter(*stranger->GetComponent<engine::Collider>());
  EXPECT_TRUE(log.Contains("ItemLotService Trigger Enter = Stranger"));

  // Outside the race scenes even the player and a racer get nothing, and the box survives both
  // touches.
  gm->currentMasterSceneType = ISMS_SceneType::MS_MyRoom_ja_JP;
  Touch(*box, *magic);
  Touch(*box, *racer);
  RunFrames(1);
  EXPECT_TRUE(handle);
  EXPECT_FALSE(magic->isIhaveItem);
  EXPECT_FALSE(racer->hasItem);
}

TEST_F(ItemLotServiceTest, InTheMultiPlayerSceneTheBoxStaysAndNothingIsFelt) {
  gm->currentMasterSceneType = ISMS_SceneType::MS_MultiPlayer_Gameplay_ja_JP;
  ItemLotService* box = MakeBox();
  engine::Ref<ItemLotService> handle(box);
  box->itemLot1st = Lot(10, 0, 0);
  // The contact comes from the object that carries move, while the item must arrive in magic.
  Touch(*box, *move);
  EXPECT_TRUE(magic->isIhaveItem);
  EXPECT_EQ(magic->hasItemID, static_cast<int>(ITEM::MUSHROOM_DASH));
  EXPECT_TRUE(log.Contains("<color=green>抽選結果：MUSHROOM_DASH</color>"));
  EXPECT_FALSE(itemGetEffect->activeSelf());
  RunFrames(1);
  EXPECT_TRUE(handle);
  EXPECT_EQ(engine::VRRuntime::ControllerVibration(engine::VRHand::Right).amplitude, 0.0f);
}

TEST_F(ItemLotServiceTest, ATouchingRacerAndPlayerInOneStepDrawOnce) {
  // Both reach the box in the same physics step: the first contact takes it.
  ItemLotService* box = MakeBox();
  box->itemLot1st = Lot(10, 0, 0);
  const engine::Vector3 at = player->transform()->position();
  SingleRaceCPU* racer = AddRacer(1, at + engine::Vector3{0, 0, 1});
  // The box sits midway between the player and a racer one metre ahead, so both are in reach
  // within the single frame.
  box->transform()->SetPosition(at + engine::Vector3{0, 0, 0.5f});
  RunFrames(1);
  // Unequal flags mean that exactly one of the two got an item. Which of them is first is left
  // open.
  EXPECT_NE(magic->isIhaveItem, racer->hasItem);
}

}  // namespace
