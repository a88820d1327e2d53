/*
 * Applies magic through UseMagic, by item ID and racer slot, and checks the conditions stacked on
 * the slots in fsm together with the looks, voice lines, gestures, trails and vibration that
 * result. Slot 0 is the player and slots 1 to 3 are the racers. The dashes, bullets and thorn ball
 * act on the slot passed in, whereas the witch's curse takes that slot as the caster and goes to
 * the others. StartMagicScene has to come before UseMagic, since its Init fills the dictionary in
 * which rows are looked up.
 */
#include "flight/magic/DealMagicEffectManager.h"

#include <gtest/gtest.h>

#include "core/masterdata/ItemLot.h"
#include "flight/magic/MagicFixture.h"

using ITEM = ItemLot::ITEM;
using Difficulty = SaveDataManager::Difficulty;

namespace {

class DealMagicEffectManagerTest : public flight_test::MagicFixture {
 protected:
  int Conditions(int racer) const { return fsm->flightStatusConditions[racer].Count(); }
  // Entry 0 is the slot's first condition. A slot with too few entries makes at() throw, which
  // fails the test instead of reading past the end.
  float Duration(int racer, int entry = 0) const {
    return fsm->flightStatusConditions[racer].durationStack.at(static_cast<size_t>(entry));
  }
  bool Has(const std::vector<std::string>& v, const std::string& s) const {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

}  // namespace

TEST_F(DealMagicEffectManagerTest, EachKindAddsItsRowToTheRightSlot) {
  struct Case {
    ITEM item;
    int racer;
    const char* effect;  // the slot's one-off look ("" for none)
  } cases[] = {
      {ITEM::MUSHROOM_DASH, 0, "dash"}, {ITEM::MUSHROOM_DASH, 3, "dash"}, {ITEM::LONG_DASH, 0, "longDash"},
      {ITEM::BULLET, 2, ""},            {ITEM::THORN_BALL, 1, "curse"},  {ITEM::SHINE_BALL, 0, "dash"},
      {ITEM::NPC_BULLET, 0, "curse"},   {ITEM::START_DASH, 0, "dash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.item) + " on " + std::to_string(c.racer));
    // gtest has already run SetUp, so each case first tears that scene down and then builds a new
    // one. Without this, conditions and recorded calls of earlier cases would pile up and break
    // the exact counts. The last SetUp is paired with gtest's own TearDown.
    TearDown();
    SetUp();
    StartMagicScene();
    deal->UseMagic(static_cast<int>(c.item), c.racer);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Conditions(r), r == c.racer ? 1 : 0) << "slot " << r;
    const BuffStatus& row = Row(c.item);
    EXPECT_FLOAT_EQ(fsm->flightStatusConditions[c.racer].maxSpeedStack[0], row.maxSpeed);
    EXPECT_FLOAT_EQ(Duration(c.racer), row.duration);
    if (*c.effect) EXPECT_EQ(effects[c.racer]->calls, std::vector<std::string>{c.effect});
    else EXPECT_TRUE(effects[c.racer]->calls.empty());
  }
}

TEST_F(DealMagicEffectManagerTest, PlayerDashesSpeakAnimateVibrateAndLightThePartnersTrail) {
  StartMagicScene();
  deal->UseMagic(static_cast<int>(ITEM::MUSHROOM_DASH), 0);
  EXPECT_EQ(voice->lines, std::vector<std::string>{"used:1:0"});
  ASSERT_EQ(animator->gestures.size(), 1u);
  EXPECT_EQ(animator->gestures[0], std::make_pair(0, PartnerAnimator::USE_MAGIC));
  ASSERT_EQ(partnerTrails[0]->dashes.size(), 1u);
  EXPECT_FLOAT_EQ(partnerTrails[0]->dashes[0], Row(ITEM::MUSHROOM_DASH).duration);
  // A pulse on both hands.
  RunFrames(1);
  EXPECT_GT(engine::VRRuntime::ControllerVibration(engine::VRHand::Right).amplitude, 0.0f);
  EXPECT_GT(engine::VRRuntime::ControllerVibration(engine::VRHand::Left).amplitude, 0.0f);

  // A racer's dash lights its own trail and its partner's; no player voice.
  voice->lines.clear();
  deal->UseMagic(static_cast<int>(ITEM::SHINE_BALL), 2);
  // This list leaves the player out, so racer slot 2 is entry 1 here but entry 2 among the partner
  // trails, which begin with the player's partner.
  EXPECT_EQ(racerTrails[1]->dashes.size(), 1u);
  EXPECT_EQ(partnerTrails[2]->dashes.size(), 1u);
  EXPECT_TRUE(voice->lines.empty());
  EXPECT_EQ(animator->gestures.back(), std::make_pair(2, PartnerAnimator::SPEED_UP));

  // From here on only the newest voice line is compared, so the list need not be cleared between
  // calls.
  deal->UseMagic(static_cast<int>(ITEM::BULLET), 1);
  EXPECT_EQ(voice->lines.back(), "immediate:1:15:0");
  deal->UseMagic(static_cast<int>(ITEM::LONG_DASH), 0);
  EXPECT_EQ(voice->lines.back(), "buffPlayer");
  deal->UseMagic(static_cast<int>(ITEM::START_DASH), 0);
  EXPECT_EQ(voice->lines.back(), "used:9:0");
}

TEST_F(DealMagicEffectManagerTest, CurseByARacerOnHardReachesTheInvinciblePlayer) {
  SetDifficulty(Difficulty::Hard);
  StartMagicScene();
  deal->UseMagic(static_cast<int>(ITEM::LONG_DASH), 0);  // the long dash makes the player invincible
  deal->UseMagic(static_cast<int>(ITEM::LONG_DASH), 3);  // and racer 3
  ASSERT_TRUE(fsm->isInvincible[0]);
  ASSERT_TRUE(fsm->isInvincible[3]);
  deal->UseMagic(static_cast<int>(ITEM::CURSE_OF_WITCH), 2);
  // The player is cursed (on Hard a debuff replaces the player's conditions), racer 1 too,
  // racer 3 is out of reach, the caster is spared.
  ASSERT_EQ(Conditions(0), 1);
  // A count of 1 would fit the long dash as well as the curse; the row's speed tells which of them
  // is left.
  EXPECT_FLOAT_EQ(fsm->flightStatusConditions[0].maxSpeedStack[0], Row(ITEM::CURSE_OF_WITCH).maxSpeed);
  EXPECT_EQ(Conditions(1), 1);
  EXPECT_EQ(Conditions(2), 0);
  EXPECT_EQ(Conditions(3), 1);  // only its long dash
  EXPECT_TRUE(Has(effects[0]->calls, "curse"));
  EXPECT_TRUE(Has(effects[1]->calls, "curse"));
  EXPECT_FALSE(Has(effects[3]->calls, "curse"));
  EXPECT_EQ(voice->lines.back(), "debuffPlayer");
  EXPECT_EQ(animator->gestures.back(), std::make_pair(2, PartnerAnimator::USE_MAGIC));
}

TEST_F(DealMagicEffectManagerTest, CurseOnVeryHardSparesTheInvinciblePlayer) {
  SetDifficulty(Difficulty::VeryHard);
  StartMagicScene();
  deal->UseMagic(static_cast<int>(ITEM::LONG_DASH), 0);
  ASSERT_TRUE(fsm->isInvincible[0]);
  deal->UseMagic(static_cast<int>(ITEM::CURSE_OF_WITCH), 2);
  ASSERT_EQ(Conditions(0), 1);
  // The one condition left is still the long dash: invincibility holds against the curse here,
  // unlike on Hard.
  EXPECT_FLOAT_EQ(fsm->flightStatusConditions[0].maxSpeedStack[0], Row(ITEM::LONG_DASH).maxSpeed);
  EXPECT_FALSE(Has(effects[0]->calls, "curse"));
  EXPECT_EQ(Conditions(1), 1);
  // Racer 3 took no long dash in this test, so its single condition is the curse.
  EXPECT_EQ(Conditions(3), 1);
}

TEST_F(DealMagicEffectManagerTest, PlayersCurseReachesEveryRacerAndSpeaksForThePlayer) {
  StartMagicScene();
  deal->UseMagic(static_cast<int>(ITEM::CURSE_OF_WITCH), 0);
  EXPECT_EQ(Conditions(0), 0);
  for (int r = 1; r < 4; ++r) EXPECT_EQ(Conditions(r), 1);
  // One line is spoken for the whole cast, although three racers are hit.
  EXPECT_EQ(voice->lines, std::vector<std::string>{"debuffOpponent:0"});
}

TEST_F(DealMagicEffectManagerTest, DebuffGuardAccessoryHalvesThePlayersDebuffsOnly) {
  StartMagicScene();
  // Equipped after the set has read the save at its start.
  broomSet->equipedAccessoryIDArray[0] = DealMagicEffectManager::kDebuffGuardAccessory;
  // Stops the test if the accessory does not count as equipped, since the halving below would then
  // fail for an unrelated reason.
  ASSERT_TRUE(broomSet->IsEquippedSpecificAccessory(9));
  const float full = Row(ITEM::THORN_BALL).duration;
  deal->UseMagic(static_cast<int>(ITEM::THORN_BALL), 0);
  deal->UseMagic(static_cast<int>(ITEM::THORN_BALL), 1);
  // The same row was used on both slots, so the difference comes from the accessory, which works
  // for the player alone: half the duration on slot 0, all of it on slot 1.
  EXPECT_FLOAT_EQ(Duration(0), full * 0.5f);
  EXPECT_FLOAT_EQ(Duration(1), full);
  // A buff keeps its full duration.
  deal->UseMagic(static_cast<int>(ITEM::MUSHROOM_DASH), 2);
  // Slot 2 had no condition before, so entry 0, which Duration reads by default, is this dash.
  EXPECT_FLOAT_EQ(Duration(2), Row(ITEM::MUSHROOM_DASH).duration);
}

TEST_F(DealMagicEffectManagerTest, ThornBallSkipsAnInvincibleRacer) {
  StartMagicScene();
  deal->UseMagic(static_cast<int>(ITEM::LONG_DASH), 1);
  ASSERT_TRUE(fsm->isInvincible[1]);
  // Removes the look recorded for the long dash, so that any entry found later must come from the
  // two debuffs.
  effects[1]->calls.clear();
  deal->UseMagic(static_cast<int>(ITEM::THORN_BALL), 1);
  deal->UseMagic(static_cast<int>(ITEM::NPC_BULLET), 1);
  // The remaining condition is the long dash itself; neither debuff was added.
  EXPECT_EQ(Conditions(1), 1);
  EXPECT_TRUE(effects[1]->calls.empty());
}

TEST_F(DealMagicEffectManagerTest, KindsWithoutAnEffectChangeNothingAndSaySo) {
  StartMagicScene();
  const float speed = fsm->conditionCoefMaxSpeed[0];
  // Both IDs are named kinds without a row. Each logs two messages, one for the missing row and
  // one with the kind's name.
  for (int id : {0, 4}) {
    deal->UseMagic(id, 0);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Conditions(r), 0);
    EXPECT_EQ(fsm->conditionCoefMaxSpeed[0], speed);
  }
  EXPECT_TRUE(log.Contains("magicID 0の要素が存在しません"));
  EXPECT_TRUE(log.Contains("DealMagicManagerでエラー　　NONE"));
  EXPECT_TRUE(log.Contains("magicID 4の要素が存在しません"));
  EXPECT_TRUE(log.Contains("DealMagicManagerでエラー　　NORMAL_DASH"));
  // 42 is not a named kind, so the message carries the bare number.
  deal->UseMagic(42, 0);
  EXPECT_TRUE(log.Contains("DealMagicManagerでエラー　　42"));
}

TEST_F(DealMagicEffectManagerTest, BadCallsAndBadRowsAreLoggedNotFatal) {
  // StartScene is used instead of StartMagicScene because the latter would already call Init.
  StartScene();
  deal->UseMagic(1, 0);  // before Init
  EXPECT_TRUE(log.ContainsSubstring("UseMagic before Init"));
  BuffStatus broken("x1"), twin("1"), first("1");
  first.maxSpeed = 2.0f;
  // Init goes through the rows in this order. "x1" gives no integer ID and is left out, and twin
  // repeats ID 1, so the earlier row stays and one entry remains. The dictionary points at the
  // rows themselves, which must therefore outlive the calls that use them.
  deal->buffStatusArray = {&first, &broken, &twin};
  deal->Init(false);
  EXPECT_EQ(deal->buffDictionary.size(), 1u);
  EXPECT_EQ(deal->buffDictionary.at(1), &first);
  EXPECT_TRUE(log.ContainsSubstring("\"x1\" has no integer ID"));
  EXPECT_TRUE(log.ContainsSubstring("ID 1 repeats"));
  // ID 1 has a row by now, so the slot alone is at fault: 7 is outside 0 to 3.
  deal->UseMagic(1, 7);
  EXPECT_TRUE(log.ContainsSubstring("no racer 7"));
}
