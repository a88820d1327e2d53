/*
 * Checks the stack of timed flight conditions on its own, with no engine running and time passed
 * in by hand. Conditions go in oldest first and are held in parallel arrays that must stay the
 * same length. A combination rule, together with the state already active, turns them into total
 * speed, acceleration and handling factors. Combining can also delete entries, so the table of
 * rules checks the remaining count as well as the totals.
 */
#include "flight/status/FlightStatusConditionStack.h"

#include <gtest/gtest.h>

namespace {

// The defaults are neutral factors and 5 seconds, so a test spells out just the values it depends
// on.
FlightStatusCondition Cond(float speed, float acc = 1.0f, float handling = 1.0f, float duration = 5.0f) {
  return FlightStatusCondition{speed, acc, handling, duration};
}

FlightStatusConditionStack Make(std::initializer_list<FlightStatusCondition> conditions) {
  FlightStatusConditionStack s;
  for (const auto& c : conditions) s.Add(c);
  return s;
}

using S = FlightStatusStack;
using B = FlightBuffStatus;

}  // namespace

// Each entry's speed factor is its position plus one, so the values left show which entries went.
// With 4 entries, (1, 2) takes factors 2 and 3 and leaves 1 and 4: the second argument is a count,
// except when it equals the first.
TEST(FlightStatusConditionStack, RemoveRangeWithItsEqualArgumentsRule) {
  struct Case {
    int count, x, y;
    std::vector<float> left;  // speed factors that remain
  } cases[] = {
      {4, 1, 2, {1.0f, 4.0f}},        // two entries from 1
      {4, 0, 0, {2.0f, 3.0f, 4.0f}},  // x == y: the single entry at x, not nothing
      {4, 2, 2, {1.0f, 2.0f, 4.0f}},  // x == y again
      {3, 0, 1, {2.0f, 3.0f}},
      {3, 1, 9, {1.0f}},              // past the end: what there is
  };
  for (const auto& c : cases) {
    FlightStatusConditionStack s;
    for (int i = 1; i <= c.count; ++i) s.Add(Cond(static_cast<float>(i)));
    s.RemoveRange(c.x, c.y);
    EXPECT_EQ(s.maxSpeedStack, c.left) << c.count << " " << c.x << " " << c.y;
    // The arrays share one index per condition; if one kept its length, later lookups would pair
    // values of different conditions.
    EXPECT_EQ(s.durationStack.size(), c.left.size());
    EXPECT_EQ(s.invincibleStack.size(), c.left.size());
  }
}

TEST(FlightStatusConditionStack, EntriesAndStatusByIndex) {
  auto s = Make({Cond(1.5f, 2.0f, 0.8f), Cond(0.5f), Cond(1.0f)});
  EXPECT_EQ(s.Count(), 3);
  EXPECT_FLOAT_EQ(s.CheckSpeed(0), 1.5f);
  // The entry keeps the factor as given; the reciprocal is taken just in the combined total.
  EXPECT_FLOAT_EQ(s.CheckAcceleration(0), 2.0f);
  EXPECT_FLOAT_EQ(s.CheckHandling(0), 0.8f);
  EXPECT_EQ(s.ChackStatus(0), B::Buff);
  EXPECT_EQ(s.ChackStatus(1), B::Debuff);
  EXPECT_EQ(s.ChackStatus(2), B::None);
  EXPECT_FALSE(s.invincibleStack[0]);
  EXPECT_FALSE(s.shockWaveStack[0]);
  EXPECT_GE(FlightStatusConditionStack().maxSpeedStack.capacity(), 10u);
}

TEST(FlightStatusConditionStack, CountdownRemovesEveryExpiredEntryInOnePass) {
  auto s = Make({Cond(1.5f, 1, 1, 1.0f), Cond(0.5f, 1, 1, 1.0f), Cond(1.2f, 1, 1, 3.0f)});
  EXPECT_FALSE(s.DecrementDuration(S::STACK, 0.5f));
  EXPECT_FALSE(s.isChange);
  // Reaching 0 already counts as expired. The two expired entries are neighbours, so a removal
  // loop that stepped past the entry moving into the freed place would leave one behind.
  EXPECT_TRUE(s.DecrementDuration(S::STACK, 0.5f));  // both reach exactly 0 together
  EXPECT_TRUE(s.isChange);
  ASSERT_EQ(s.Count(), 1);
  EXPECT_FLOAT_EQ(s.CheckSpeed(0), 1.2f);
  EXPECT_FLOAT_EQ(s.durationStack[0], 2.0f);
  EXPECT_FALSE(s.DecrementDuration(S::STACK, 0.0f));  // a paused frame changes nothing
  EXPECT_FLOAT_EQ(s.durationStack[0], 2.0f);
}

TEST(FlightStatusConditionStack, CombinationRules) {
  struct Case {
    const char* what;
    std::vector<FlightStatusCondition> entries;
    S rule;
    B now;
    bool hard;
    float speed, acc, handling;
    int countAfter;
  } cases[] = {
      {"STACK multiplies; acceleration divides", {Cond(1.5f, 2.0f, 1.2f), Cond(0.5f, 0.5f, 0.5f)}, S::STACK,
       B::None, false, 0.75f, 1.0f, 0.6f, 2},
      {"STACK with one acceleration buff", {Cond(1.0f, 2.0f)}, S::STACK, B::None, false, 1.0f, 0.5f, 1.0f, 1},
      {"MAX has no effect", {Cond(1.5f, 2.0f, 1.2f)}, S::MAX, B::Buff, false, 1.0f, 1.0f, 1.0f, 1},
      {"LAST keeps only the newest", {Cond(1.5f), Cond(0.5f, 4.0f, 0.9f)}, S::LAST, B::Buff, false, 0.5f, 0.25f,
       0.9f, 1},
      {"LAST with one entry keeps it", {Cond(1.3f, 2.0f)}, S::LAST, B::None, false, 1.3f, 0.5f, 1.0f, 1},
      {"DOMINANCE, no state: first entry", {Cond(1.5f, 2.0f), Cond(0.5f)}, S::DOMINANCE, B::None, false, 1.5f,
       0.5f, 1.0f, 2},
      {"DOMINANCE, buffed, newest buff: product", {Cond(1.5f), Cond(1.2f)}, S::DOMINANCE, B::Buff, false, 1.8f,
       1.0f, 1.0f, 2},
      {"DOMINANCE, buffed, newest debuff: dropped", {Cond(1.5f), Cond(0.5f)}, S::DOMINANCE, B::Buff, false, 1.5f,
       1.0f, 1.0f, 1},
      {"DOMINANCE, buffed, newest debuff on Hard: product", {Cond(1.5f), Cond(0.5f)}, S::DOMINANCE, B::Buff, true,
       0.75f, 1.0f, 1.0f, 2},
      {"DOMINANCE, buffed, newest neutral: 1", {Cond(1.5f), Cond(1.0f, 2.0f)}, S::DOMINANCE, B::Buff, false, 1.0f,
       1.0f, 1.0f, 2},
      // A debuff active and a buff arriving second: RemoveRange(0, 0) removes the debuff.
      {"DOMINANCE, debuffed, buff second", {Cond(0.5f), Cond(1.5f, 2.0f)}, S::DOMINANCE, B::Debuff, false, 1.5f,
       0.5f, 1.0f, 1},
      {"DOMINANCE, debuffed, buff third", {Cond(0.5f), Cond(0.8f), Cond(1.5f)}, S::DOMINANCE, B::Debuff, false,
       0.8f, 1.0f, 1.0f, 2},
      {"DOMINANCE, debuffed, buff alone", {Cond(1.5f)}, S::DOMINANCE, B::Debuff, false, 1.5f, 1.0f, 1.0f, 1},
      {"DOMINANCE, debuffed, newest debuff dropped", {Cond(0.5f), Cond(0.3f)}, S::DOMINANCE, B::Debuff, false, 0.5f,
       1.0f, 1.0f, 1},
      {"DOMINANCE, debuffed, newest neutral: 1", {Cond(0.5f), Cond(1.0f)}, S::DOMINANCE, B::Debuff, false, 1.0f,
       1.0f, 1.0f, 2},
      {"DOMINANCE, lone debuff while buffed: neutral", {Cond(0.5f)}, S::DOMINANCE, B::Buff, false, 1.0f, 1.0f, 1.0f,
       0},
  };
  for (const auto& c : cases) {
    // A fresh stack per row, because the check may remove entries.
    FlightStatusConditionStack s;
    for (const auto& e : c.entries) s.Add(e);
    s.ConditionCheck(c.rule, c.now, c.hard);
    EXPECT_FLOAT_EQ(s.totalMaxSpeed, c.speed) << c.what;
    EXPECT_FLOAT_EQ(s.totalAcc, c.acc) << c.what;
    EXPECT_FLOAT_EQ(s.totalHandling, c.handling) << c.what;
    EXPECT_EQ(s.Count(), c.countAfter) << c.what;
  }
  FlightStatusConditionStack empty;
  // A leftover total must return to neutral when there is nothing to combine.
  empty.totalMaxSpeed = 3;
  empty.ConditionCheck(S::STACK, B::None);
  EXPECT_FLOAT_EQ(empty.totalMaxSpeed, 1.0f);
}
