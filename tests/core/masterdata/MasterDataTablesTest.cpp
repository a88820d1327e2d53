/*
 * Feeds small CSV worksheets to the master-data tables and checks what they take in, keep or
 * refuse. Keyed tables are built with a row key and read that single row; array tables read rows
 * "1", "2" and so on, up to a length that has to be set beforehand through Resize or numberOfRow.
 * UpdateStats is all or nothing for both kinds: if a cell cannot be read it logs an error, returns
 * false and leaves the old values in place. The last test loads a whole folder through MasterData,
 * which offers the rows by id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/masterdata/AccessoryStatus.h"
#include "core/masterdata/BattleSkill.h"
#include "core/masterdata/BroomStatus.h"
#include "core/masterdata/BuffStatus.h"
#include "core/masterdata/CPURaceStatus.h"
#include "core/masterdata/ItemLot.h"
#include "core/masterdata/MasterData.h"
#include "core/masterdata/RacePartnerEmotion.h"
#include "core/masterdata/RewardData.h"
#include "core/masterdata/SingleRaceSpeech.h"
#include "core/masterdata/StageChallenge.h"
#include "core/masterdata/StageClearJudge.h"
#include "core/masterdata/StageSetting.h"
#include "engine/Log.h"
#include "engine/Worksheet.h"

using engine::Worksheet;

namespace {

// The name passed here is the one quoted in later error messages, as in "worksheet 'StageSetting',
// row '3'", so tests that check the log depend on it.
Worksheet Sheet(std::string name, std::string csv) {
  auto r = Worksheet::Parse(csv, std::move(name));
  EXPECT_TRUE(r.sheet) << (r.error ? r.error->ToString() : "");
  return *r.sheet;
}

// Three challenges of one stage; each row fills one of the four numeric object_ columns and has -1
// in the others. The broken-worksheet test edits this text by searching backwards for ",0,2,",
// "42.5" and "3,1,2", so the last match of each has to stay in the last row.
const char* kChallengeCsv =
    "ID,stageID,challengeNo,ombrapoint,magicStone,object_Time,object_Rank,object_RingSecureRatio,object_ghost,"
    "object_message\n"
    "1,1,0,100,0,-1,2,-1,-1,MENU_LABEL_CHALLENGE_RACE_PLACE\n"
    "2,1,1,150,0,120.5,-1,-1,-1,MENU_LABEL_CHALLENGE_RACE_SECONDS\n"
    "3,1,2,0,2,-1,-1,-1,42.5,MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT\n";

}  // namespace

// Worksheet names do not always follow the class names: RewardData reads "CourceReward" and
// CPURaceStatus reads "CPU_Status". The spelling has to match exactly, odd or not.
TEST(MasterDataTables, EveryTypeNamesItsWorksheetAndDocument) {
  struct Case {
    MasterDataTable* table;
    const char* worksheet;
  };
  StageSetting a;
  StageChallenge b;
  StageClearJudge c;
  RewardData d;
  CPURaceStatus e;
  RacePartnerEmotion f;
  SingleRaceSpeech g;
  ItemLot h;
  BroomStatus i;
  AccessoryStatus j;
  BuffStatus k;
  BattleSkill l;
  // The cases hold pointers to the locals above and go through the base class, so both names are
  // checked in the form that generic loading code would see.
  for (const auto& [table, worksheet] :
       {Case{&a, "StageSetting"}, Case{&b, "StageChallenge"}, Case{&c, "StageClearJudge"}, Case{&d, "CourceReward"},
        Case{&e, "CPU_Status"}, Case{&f, "PartnerEmotion"}, Case{&g, "SingleRaceSpeech"}, Case{&h, "ItemLot"},
        Case{&i, "Brooms"}, Case{&j, "Accessories"}, Case{&k, "Buff"}, Case{&l, "BattleSkill"}}) {
    EXPECT_EQ(table->associatedWorksheet, worksheet);
    EXPECT_FALSE(table->associatedSheet.empty());
  }
  // Documents shared by several worksheets.
  EXPECT_EQ(i.associatedSheet, j.associatedSheet);
  // Brooms, accessories and battle skills share one document, as do challenges and rewards, while
  // stage settings are kept apart from both.
  EXPECT_EQ(i.associatedSheet, l.associatedSheet);
  EXPECT_EQ(b.associatedSheet, d.associatedSheet);
  EXPECT_NE(a.associatedSheet, b.associatedSheet);
  EXPECT_NE(a.associatedSheet, i.associatedSheet);
  EXPECT_EQ(f.numberOfRow, 7);
  EXPECT_EQ(AccessoryStatus::IdAccessoryComet, 15);
}

TEST(MasterDataTables, StageSettingRowCountDecides) {
  std::string header =
      "ID,stage_id,rap,courseout_range,player_partner_id,cpu_num,cpu1_id,cpu1_partner_id,cpu1_partner_broom_id,"
      "cpu1_level,cpu1_level_hard,cpu1_level_very_hard,cpu2_id,cpu2_partner_id,cpu2_partner_broom_id,cpu2_level,"
      "cpu2_level_hard,cpu2_level_very_hard,cpu3_id,cpu3_partner_id,cpu3_partner_broom_id,cpu3_level,"
      "cpu3_level_hard,cpu3_level_very_hard,cpu_attack_interval_min,cpu_attack_interval_max,"
      "cpu_attack_distance_min,cpu_attack_distance_max,cpu_attack_bullet_speed,cpu_attack_bullet_size,"
      "adjust_total_num_of_rings,distance_of_run_after_goal_max\n";
  // The two rows differ in most columns, so a value taken from the wrong row is noticed: stage 7
  // has 3 laps in "rap" and stage 8 has 1.
  auto sheet = Sheet("StageSetting", header +
                                         "1,7,3,30,2,3,1,3,4,1,2,3,5,6,7,4,5,6,2,1,9,7,8,9,1.5,2.5,5,40,20.5,0.75,-2,88.5\n"
                                         "2,8,1,30,2,0,1,3,4,1,2,3,5,6,7,4,5,6,2,1,9,7,8,9,1,2,3,4,5,6,0,60\n");

  StageSetting kept;
  kept.stage_id = {99};
  kept.rap = {4};
  // Success does not mean that anything was read. With a row count of zero even arrays that
  // already hold values are left alone.
  EXPECT_TRUE(kept.UpdateStats(sheet));  // numberOfRow 0: nothing changes
  EXPECT_EQ(kept.stage_id, (std::vector<int>{99}));
  EXPECT_EQ(kept.rap, (std::vector<int>{4}));
  EXPECT_TRUE(kept.cpu_num.empty());

  StageSetting s;
  s.numberOfRow = 1;  // only row "1" is read, even though the sheet holds two
  // Four old entries shrink to one, which shows that the length comes from numberOfRow and not
  // from the array as it was.
  s.stage_id = {1, 2, 3, 4};
  ASSERT_TRUE(s.UpdateStats(sheet));
  EXPECT_EQ(s.stage_id, (std::vector<int>{7}));
  EXPECT_EQ(s.rap[0], 3);
  EXPECT_EQ(s.cpu3_level_very_hard[0], 9);
  EXPECT_FLOAT_EQ(s.cpu_attack_bullet_speed[0], 20.5f);
  EXPECT_EQ(s.adjust_total_num_of_rings[0], -2);
  EXPECT_FLOAT_EQ(s.distance_of_run_after_goal_max[0], 88.5f);
  // FindRow returns a zero-based index, or -1 if the stage is not stored. Stage 8 is in the sheet
  // but was never read, so it is not found.
  EXPECT_EQ(s.FindRow(7), 0);
  EXPECT_EQ(s.FindRow(8), -1);

  s.numberOfRow = 3;  // asks for a row the sheet lacks: error, table as it was
  // Rows "1" and "2" can be read and only "3" is missing. The stored ids must still be {7}
  // afterwards and not {7, 8}.
  engine::LogCapture log;
  EXPECT_FALSE(s.UpdateStats(sheet));
  EXPECT_EQ(s.stage_id, (std::vector<int>{7}));
  EXPECT_TRUE(log.ContainsSubstring("worksheet 'StageSetting', row '3'"));
}

TEST(MasterDataTables, ItemLotComputesTotalAndColumnOrder) {
  auto sheet = Sheet("ItemLot", "ID,StarDash,CurseOfWitch,LongDash\n1st,50,30,20\nbad,1,x,1\nneg,5,-1,5\n");
  // The constructor argument is the row key, compared with the ID column. The total is derived
  // from the row, 50 + 30 + 20 = 100, and columnArray repeats the three weights in sheet order.
  ItemLot lot("1st");
  ASSERT_TRUE(lot.UpdateStats(sheet));
  EXPECT_EQ(lot.starDashLot, 50);
  EXPECT_EQ(lot.curseOfWitchLot, 30);
  EXPECT_EQ(lot.longDashLot, 20);
  EXPECT_EQ(lot.lotTotal, 100);
  EXPECT_EQ(lot.columnArray, (std::vector<int>{50, 30, 20}));

  // The three keys fail for different reasons: a cell that is not a number, a negative weight, and
  // a row that does not exist. Each has to log exactly one error.
  for (const char* broken : {"bad", "neg", "missing"}) {
    ItemLot other(broken);
    // A preset value makes an unwanted write visible. Adding up the "neg" row, for example, would
    // give 5 - 1 + 5 = 9 instead of 7.
    other.lotTotal = 7;
    engine::LogCapture log;
    EXPECT_FALSE(other.UpdateStats(sheet)) << broken;
    EXPECT_EQ(other.lotTotal, 7);
    EXPECT_TRUE(other.columnArray.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  }
  EXPECT_EQ(engine::EnumName(ItemLot::ITEM::CURSE_OF_WITCH), "CURSE_OF_WITCH");
  EXPECT_EQ(static_cast<int>(ItemLot::ITEM::START_DASH), 9);
}

TEST(MasterDataTables, StageChallengeReadsOnlyItsStoredLength) {
  auto sheet = Sheet("StageChallenge", kChallengeCsv);
  StageChallenge c;
  // Resize sets the length of the arrays, and that length decides how many rows are read. A longer
  // sheet is no error; its third row is simply ignored.
  c.Resize(2);  // two rows stored, three in the sheet
  ASSERT_TRUE(c.UpdateStats(sheet));
  EXPECT_EQ(c.stageIDArray.size(), 2u);
  EXPECT_EQ(c.ombrapointArray, (std::vector<int>{100, 150}));
  EXPECT_FLOAT_EQ(c.object_TimeArray[1], 120.5f);
  EXPECT_EQ(c.object_messageArray[0], "MENU_LABEL_CHALLENGE_RACE_PLACE");

  StageChallenge all;
  all.Resize(3);
  ASSERT_TRUE(all.UpdateStats(sheet));
  // The column "object_ghost" fills the field object_ghostCountArray.
  EXPECT_FLOAT_EQ(all.object_ghostCountArray[2], 42.5f);
  EXPECT_EQ(all.magicStoneArray[2], 2);
  // All three rows belong to stage 1, and the index of the first is returned; a stage without rows
  // gives -1.
  EXPECT_EQ(all.FindFirstRow(1), 0);
  EXPECT_EQ(all.FindFirstRow(2), -1);

  // A stored array shorter than the first cannot take every row: refused, unchanged.
  StageChallenge ragged;
  ragged.Resize(3);
  // The first array still asks for three rows while this one has room for one. The mismatch is
  // found before anything is stored, so the points keep the zeros that Resize gave them, and the
  // message names the short array.
  ragged.object_messageArray.resize(1);
  engine::LogCapture log;
  EXPECT_FALSE(ragged.UpdateStats(sheet));
  EXPECT_EQ(ragged.ombrapointArray, (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(log.ContainsSubstring("object_messageArray"));
}

TEST(MasterDataTables, ABrokenWorksheetLeavesTheTableExactlyAsItWas) {
  // Each case breaks the last row only, so a reader that stored as it went would already
  // have changed the earlier rows.
  struct Case {
    const char* what;
    // Made by changing the last match of a piece of kChallengeCsv. Turning ",0,2," into ",0,x,"
    // spoils magicStone in row 3. The quotes around "4,5" keep the comma inside one cell, so the
    // row still has all its columns and only the number is wrong.
    std::string csv;
    const char* row;
    // A row that is missing altogether is reported against stageID, the first column after the
    // key.
    const char* column;
  } cases[] = {
      {"bad integer", std::string(kChallengeCsv).replace(std::string(kChallengeCsv).rfind(",0,2,"), 5, ",0,x,"),
       "3", "magicStone"},
      {"bad real", std::string(kChallengeCsv).replace(std::string(kChallengeCsv).rfind("42.5"), 4, "\"4,5\""), "3",
       "object_ghost"},
      {"missing row", std::string(kChallengeCsv).substr(0, std::string(kChallengeCsv).rfind("3,1,2")), "3",
       "stageID"},
  };
  for (const auto& c : cases) {
    auto parsed = Worksheet::Parse(c.csv, "StageChallenge");
    // The broken text is still well-formed CSV, so parsing has to succeed and the refusal has to
    // come from UpdateStats.
    ASSERT_TRUE(parsed.sheet) << c.what;
    StageChallenge t;
    t.Resize(3);
    // Both arrays keep the length of three set by Resize; another length would be refused as a
    // mismatch before the broken cell was reached. The values differ from those in the sheet, so a
    // partial write would show.
    t.ombrapointArray = {1, 2, 3};
    t.object_messageArray = {"a", "b", "c"};
    const StageChallenge before = t;
    engine::LogCapture log;
    EXPECT_FALSE(t.UpdateStats(*parsed.sheet)) << c.what;
    EXPECT_EQ(t.ombrapointArray, before.ombrapointArray) << c.what;
    EXPECT_EQ(t.object_messageArray, before.object_messageArray) << c.what;
    EXPECT_EQ(t.stageIDArray, before.stageIDArray) << c.what;
    // The message has to lead to the exact cell, for example "worksheet 'StageChallenge', row '3',
    // column 'magicStone'".
    const std::string expected = std::string("worksheet 'StageChallenge', row '") + c.row + "', column '" +
                                 c.column + "'";
    EXPECT_TRUE(log.ContainsSubstring(expected)) << c.what << ": " << (log.Texts().empty() ? "" : log.Texts()[0]);
  }

  // A missing column, in a keyed row.
  auto noRank = Sheet("Brooms", "ID,broomName,defaultSpeed\n1,Oak,30\n");
  // The name "Oak" can be read, but other columns that the table needs are missing. Keyed tables
  // therefore also have to gather their values before storing them, or the name would already have
  // changed.
  BroomStatus broom("1");
  broom.broomName = "old";
  EXPECT_FALSE(broom.UpdateStats(noRank));
  EXPECT_EQ(broom.broomName, "old");
  EXPECT_FLOAT_EQ(broom.defaultSpeed, 0.0f);
}

TEST(MasterDataTables, KeyedEquipmentRowsAndFlags) {
  auto buffs = Sheet("Buff",
                     "ID,buffName,maxSpeed,acceleration,controll,magicRegeneration,magicCost,duration,canAvoidDebuff,"
                     "isDebuff,stopUsingMagic,canBashEnemy\n"
                     "2,Curse,0.5,0.5,0.8,1,40,4,0,1,1,0\n"
                     "3,Long,1.25,1.5,1,1,60,6,1,2,0,1\n");
  // The key is text and is matched against the ID column, so the position of the row in the sheet
  // does not matter.
  BuffStatus curse("2");
  ASSERT_TRUE(curse.UpdateStats(buffs));
  EXPECT_EQ(curse.buffName, "Curse");
  EXPECT_FLOAT_EQ(curse.maxSpeed, 0.5f);
  EXPECT_FLOAT_EQ(curse.duration, 4.0f);
  // These three flags are asked through methods, which count only the value 1 as set.
  EXPECT_TRUE(curse.isDebuff());
  EXPECT_TRUE(curse.stopUsingMagic());
  EXPECT_FALSE(curse.canBashEnemy());
  // This flag is read as a field and not through a call.
  EXPECT_FALSE(curse.canAvoidDebuff);
  BuffStatus dash("3");
  ASSERT_TRUE(dash.UpdateStats(buffs));
  EXPECT_FALSE(dash.isDebuff());  // 2 is not 1
  EXPECT_TRUE(dash.canAvoidDebuff);
  EXPECT_TRUE(dash.canBashEnemy());

  auto acc = Sheet("Accessories",
                   "ID,accessoryName,rank,type,skillId,defaultSpeed,defaultAcceleration,defaultControll,"
                   "accelerationMagnification,controllMagnification,displayName,description,descriptionShort\n"
                   "15,Comet,5,1,6,15,0,0,1,1,\"GEM, comet\",d,ds\n");
  // The key equals IdAccessoryComet. The display name is quoted in the sheet because of its comma,
  // which has to survive as part of the text.
  AccessoryStatus comet("15");
  ASSERT_TRUE(comet.UpdateStats(acc));
  EXPECT_EQ(comet.skillId, 6);
  EXPECT_FLOAT_EQ(comet.defaultSpeed, 15.0f);
  EXPECT_EQ(comet.displayName, "GEM, comet");

  // This sheet has one column per character. Checking the last two with different letters reveals
  // columns that were shifted or swapped.
  auto speech = Sheet("SingleRaceSpeech", "ID,Mirt,Pelva,Orvy,Selka,Brisca,Gretholde,Tamarika\n1,a,b,c,d,e,f,g\n");
  SingleRaceSpeech line("1");
  ASSERT_TRUE(line.UpdateStats(speech));
  EXPECT_EQ(line.Gretholde, "f");
  EXPECT_EQ(line.Tamarika, "g");
}

TEST(MasterDataTables, BattleSkillRowsAndFixedTables) {
  // The header holds both ID, the row key, and id, a data column; they differ only in case.
  auto sheet = Sheet("BattleSkill",
                     "ID,id,skill_id,bulletType,bulletSpeed,bulletSize,bulletFireInterval,numOfBulletFire,"
                     "bulletFireAngle\n"
                     "1,1,10,-1,5,-1,-1,-1,-1\n"
                     "2,2,20,2,0.2,0.3,0.05,3,15\n");
  BattleSkill skills;
  skills.Resize(2);
  ASSERT_TRUE(skills.UpdateStats(sheet));
  // The table keeps one array per column, and this call collects one position from all of them
  // into a single record. The index starts at zero, so 1 is the row with the key "2".
  const BattleSkillRow last = skills.CreateBattleSkillRow(1);
  EXPECT_EQ(last.id, 2);
  EXPECT_EQ(last.skill_id, 20);
  EXPECT_EQ(last.bulletType, 2);
  EXPECT_FLOAT_EQ(last.bulletSpeed, 0.2f);
  EXPECT_FLOAT_EQ(last.bulletSize, 0.3f);
  EXPECT_FLOAT_EQ(last.bulletFireInterval, 0.05f);
  EXPECT_EQ(last.numOfBulletFire, 3);
  EXPECT_FLOAT_EQ(last.bulletFireAngle, 15.0f);
  // The -1 in the sheet is passed on unchanged and not replaced by a default.
  EXPECT_EQ(skills.CreateBattleSkillRow(0).bulletType, -1);

  auto cpu = Sheet("CPU_Status",
                   "ID,moveSpeedMaxListEveryGameLevelArray,moveSpeedAccelerationListEveryGameLevelArray\n"
                   "1,32.5,55.5\n2,43.8,60\n");
  CPURaceStatus status;
  status.Resize(2);
  ASSERT_TRUE(status.UpdateStats(cpu));
  // One array is checked at its second position and the other at its first, so swapped columns or
  // rows would give other numbers.
  EXPECT_FLOAT_EQ(status.moveSpeedMaxListEveryGameLevelArray[1], 43.8f);
  EXPECT_FLOAT_EQ(status.moveSpeedAccelerationListEveryGameLevelArray[0], 55.5f);

  auto reward = Sheet("CourceReward",
                      "ID,stageID,basicOmbrahavenPoint,firstTimeMagicStone,ringBaseOmbrapoint,ringBonusOmbrapoint,"
                      "normalGhostBonus,rareGhostBonus,rank1,rank2,rank3,rank4\n1,1,300,3,2,5,10,50,1,0.7,0.5,0.3\n");
  RewardData r;
  // The length has to be set before reading here as well; a new table with no length would take in
  // no rows.
  r.Resize(1);
  ASSERT_TRUE(r.UpdateStats(reward));
  EXPECT_EQ(r.rareGhostBonus_Array[0], 50);
  EXPECT_FLOAT_EQ(r.rank2_Array[0], 0.7f);

  auto judge = Sheet("StageClearJudge", "ID,stage_id,clear_rank,clear_time\n1,1,3,300.5\n");
  StageClearJudge j;
  j.Resize(1);
  ASSERT_TRUE(j.UpdateStats(judge));
  EXPECT_FLOAT_EQ(j.clear_timeArray[0], 300.5f);

  auto emo = Sheet("PartnerEmotion", "ID,Buff,Debuff,RankUp,RankDown,UseMagic,LastRap\n1,1,2,3,4,5,6\n");
  RacePartnerEmotion e;
  // This table starts with a row count of 7, which would ask for rows that the one-line sheet
  // lacks and make the update fail.
  e.numberOfRow = 1;
  ASSERT_TRUE(e.UpdateStats(emo));
  EXPECT_EQ(e.EmoID_LastRap, (std::vector<int>{6}));
}

TEST(MasterDataTables, LoadingAFolderKeepsTheFirstOfDuplicateKeys) {
  const auto dir = std::filesystem::temp_directory_path() / "masterdata_dup_test";
  // A folder left by an interrupted run has to go first, because a plain filesystem copy reports
  // an error for files that already exist. Working on a copy keeps the shipped data unchanged.
  std::filesystem::remove_all(dir);
  std::filesystem::copy(MasterData::DefaultFolder(), dir);
  {
    // The enclosing block closes the stream, so the added line is on disk before the folder is
    // loaded. Appending relies on the file ending with a line break; otherwise the text would join
    // the last row.
    std::ofstream out(dir / "Buff.csv", std::ios::app);
    out << "1,Again,9,9,9,9,9,9,0,0,0,0\n";
  }
  MasterData md;
  engine::LogCapture log;
  // A repeated key is logged but does not count as a failure: loading returns true, and the row
  // that came first stays in use.
  EXPECT_TRUE(md.LoadFrom(dir));
  ASSERT_NE(md.FindBuff(1), nullptr);
  EXPECT_NE(md.FindBuff(1)->buffName, "Again");
  EXPECT_TRUE(log.ContainsSubstring("'1' appears twice"));

  // A missing file: that table fails, the others load.
  std::filesystem::remove(dir / "Brooms.csv");
  // A new object is needed, because the first one already holds brooms and could not show that
  // their table failed to load.
  MasterData partial;
  // The result is false as soon as one table fails, even though the others are filled and usable,
  // as the accessories show.
  EXPECT_FALSE(partial.LoadFrom(dir));
  EXPECT_TRUE(partial.brooms.empty());
  EXPECT_FALSE(partial.accessories.empty());
  std::filesystem::remove_all(dir);
}
