/*
 * Turns the skill ids of equipped accessories into the numbers a weapon fires with, and checks
 * each stage of that path. MatchRows picks the table rows for the ids, and Total folds those rows
 * over the weapon's defaults. Most tests build a small table in memory and need no scene. The last
 * one takes the same path through the battle manager's set-up with the shipped rows, where the
 * kind of race also has a say in the weapon.
 */
#include "battle/core/BattleSkillTotalling.h"

#include <gtest/gtest.h>

#include "battle/BattleFixture.h"
#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "engine/Log.h"

namespace {

// Rows: skill_id, bulletType, speed, size, interval, count, angle.
struct Row {
  // A value of -1 means the row leaves that part of the weapon alone.
  int skill, type;
  float speed, size, interval;
  int count;
  float angle;
};

// Builds a column-wise sheet from rows. The columns are written by index, so Resize has to come
// first; ids count from 1 in row order.
BattleSkill Table(std::initializer_list<Row> rows) {
  BattleSkill t;
  t.Resize(rows.size());
  int i = 0;
  for (const Row& r : rows) {
    t.id[i] = i + 1;
    t.skill_id[i] = r.skill;
    t.bulletType[i] = r.type;
    t.bulletSpeed[i] = r.speed;
    t.bulletSize[i] = r.size;
    t.bulletFireInterval[i] = r.interval;
    t.numOfBulletFire[i] = r.count;
    t.bulletFireAngle[i] = r.angle;
    ++i;
  }
  return t;
}

// Speed, size, interval, count and angle. There is no bullet type here: it is 0 when no matched
// row sets one.
const BattleWeaponDefaults kDefaults{100.0f, 1.0f, 0.5f, 1, 4.0f};

}  // namespace

TEST(BattleSkillTotalling, EquippedSetsGiveTheirWeaponAndTotals) {
  const BattleSkill rows = Table({
      {1, -1, 5.0f, -1, -1, -1, -1},    // faster
      {2, -1, -1, 0.2f, -1, -1, -1},    // bigger
      {3, -1, -1, -1, 0.05f, -1, -1},   // quicker
      {4, -1, -1, -1, -1, 1, 10.0f},    // one more bullet, wider
      {5, 1, -1, -1, -1, -1, -1},       // auto-aim
      {6, 2, 3.0f, -1, -1, -1, -1},     // homing and faster
      {7, -1, 0.2f, -1, -1, -1, -1},    // only the speed changes
      {8, 1, -1, -1, -1, 2, 15.0f},     // same id twice in the sheet: both rows count
      {8, -1, 1.0f, -1, -1, -1, -1},
  });
  // The expected totals start with the bullet type, then follow the order of kDefaults. The last
  // number counts matched rows, not accessories: {2, 2} matches one row and adds its 0.2 once,
  // while {8} matches two.
  struct Case {
    const char* name;
    std::vector<std::int32_t> equipped;
    TotallingOfBattleSkillStruct expected;
    size_t matched;
  } cases[] = {
      {"nothing equipped", {}, {0, 100.0f, 1.0f, 0.5f, 1, 4.0f}, 0},
      {"no matching skill", {0, 42}, {0, 100.0f, 1.0f, 0.5f, 1, 4.0f}, 0},
      {"one accessory", {1}, {0, 105.0f, 1.0f, 0.5f, 1, 4.0f}, 1},
      {"two accessories, one skill", {2, 2}, {0, 100.0f, 1.2f, 0.5f, 1, 4.0f}, 1},
      {"-1 everywhere but the speed", {7}, {0, 100.2f, 1.0f, 0.5f, 1, 4.0f}, 1},
      {"interval shrinks", {3}, {0, 100.0f, 1.0f, 0.45f, 1, 4.0f}, 1},
      {"highest type wins", {6, 5}, {2, 103.0f, 1.0f, 0.5f, 1, 4.0f}, 2},
      {"auto-aim kept below homing", {5, 6, 4}, {2, 103.0f, 1.0f, 0.5f, 2, 14.0f}, 3},
      {"a skill id on two rows", {8}, {1, 101.0f, 1.0f, 0.5f, 3, 19.0f}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto matched = BattleSkillTotalling::MatchRows(rows, c.equipped);
    EXPECT_EQ(matched.size(), c.matched);
    // The highest type wins, the interval is reduced and the rest is added up. For {5, 6, 4}: type
    // 2 out of 1 and 2, speed 100 + 3, count 1 + 1 = 2, angle 4 + 10 = 14. Skill 3 gives 0.5 -
    // 0.05 = 0.45.
    const auto t = BattleSkillTotalling::Total(kDefaults, matched);
    EXPECT_EQ(t.bulletType, c.expected.bulletType);
    EXPECT_FLOAT_EQ(t.bulletSpeed, c.expected.bulletSpeed);
    EXPECT_FLOAT_EQ(t.bulletSize, c.expected.bulletSize);
    EXPECT_FLOAT_EQ(t.bulletFireInterval, c.expected.bulletFireInterval);
    EXPECT_EQ(t.bulletFireNum, c.expected.bulletFireNum);
    EXPECT_FLOAT_EQ(t.bulletFireAngle, c.expected.bulletFireAngle);
  }
}

TEST(BattleSkillTotalling, MatchedRowsKeepSheetOrderAndTheirValues) {
  const BattleSkill rows = Table({{3, -1, -1, -1, 0.05f, -1, -1}, {1, 0, 5.0f, -1, -1, -1, -1}});
  // The ids are asked for as 1, 3 but the sheet holds 3 first, so the result shows whose order
  // counts.
  const auto matched = BattleSkillTotalling::MatchRows(rows, {1, 3});
  ASSERT_EQ(matched.size(), 2u);
  EXPECT_EQ(matched[0], (BattleSkillStruct{3, -1, -1, -1, 0.05f, -1, -1}));
  EXPECT_EQ(matched[1], (BattleSkillStruct{1, 0, 5.0f, -1, -1, -1, -1}));
}

TEST(BattleSkillTotalling, FaultyRowsAndCountsAreMendedWithAnError) {
  engine::LogCapture log;
  // A bullet type that is no weapon: the row is left out, so the hunt keeps its weapon.
  const BattleSkill rows = Table({{1, 7, 50.0f, -1, -1, -1, -1}, {2, -1, -1, -1, -1, -3, -1}});
  auto matched = BattleSkillTotalling::MatchRows(rows, {1});
  EXPECT_TRUE(matched.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(BattleSkillTotalling::Total(kDefaults, matched).bulletType, 0);

  // A count below 1 after the skills becomes 1.
  log.Clear();
  // The default count 1 plus -3 gives -2, which is raised to 1. This row is matched as it stands;
  // the error comes from Total.
  matched = BattleSkillTotalling::MatchRows(rows, {2});
  const auto t = BattleSkillTotalling::Total(kDefaults, matched);
  EXPECT_EQ(t.bulletFireNum, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(BattleSkillTotalling, EquippedSkillIdsFollowTheSlotsAndAreLogged) {
  engine::LogCapture log;
  AccessoryStatus a("3"), b("9");
  a.skillId = 6;
  b.skillId = 2;
  // The empty slot is skipped and leaves no gap in the ids.
  const auto ids = BattleSkillTotalling::EquippedSkillIds({&a, nullptr, &b});
  EXPECT_EQ(ids, (std::vector<std::int32_t>{6, 2}));
  EXPECT_TRUE(log.Contains("DebugKRV スキル ID：6"));
  EXPECT_TRUE(log.Contains("DebugKRV スキル ID：2"));
}

namespace {
class BattleWeaponChoiceTest : public battle_test::BattleFixture {};
}  // namespace

// The shipped rows and accessories: accessory 13 carries the homing skill (type 2, speed +3).
TEST_F(BattleWeaponChoiceTest, AHomingSkillOnARaceStillFiresPlainBullets) {
  for (RaceType type : {RaceType::RACE, RaceType::HUNT}) {
    SCOPED_TRACE(engine::EnumName(type));
    // The test framework has already run SetUp once and runs TearDown at the end, so this pair
    // gives each race type a fresh scene and keeps the calls balanced.
    TearDown();
    SetUp();
    ASSERT_TRUE(broomSet->SetEquipedID({1, 13, 1, 0, 0, 0}));
    InitBattle(type);
    // The totals keep the homing type on both kinds of race; only the manager's own bulletType
    // falls back to plain bullets on a race.
    EXPECT_EQ(battle->totallingOfBattleSkillStruct.bulletType, 2);
    EXPECT_EQ(battle->bulletType, type == RaceType::RACE ? SinglePlayBattleManager::BulletType::BULLET
                                                         : SinglePlayBattleManager::BulletType::HOMING);
    // Both skills add their speed to the template's default of 160.
    EXPECT_FLOAT_EQ(battle->totallingOfBattleSkillStruct.bulletSpeed, 160.0f + 3.0f + 5.0f);
    ASSERT_EQ(battle->battleSkillList.size(), 2u);
    EXPECT_EQ(battle->battleSkillList[0].skillID, 1);
    EXPECT_EQ(battle->battleSkillList[1].skillID, 6);
  }
}
