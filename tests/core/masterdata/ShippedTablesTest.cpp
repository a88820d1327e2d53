// The worksheets the game ships in assets/data/ must load cleanly and hold what the race,
// flight and menu code look up in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/localize/StringID.h"
#include "core/masterdata/MasterData.h"
#include "engine/Enum.h"
#include "engine/Log.h"

namespace {

const MasterData& Shipped() {
  static MasterData md = [] {
    MasterData m;
    engine::LogCapture log;
    EXPECT_TRUE(m.LoadFrom(MasterData::DefaultFolder()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    return m;
  }();
  return md;
}

constexpr int kStages = 20;
bool IsHunt(int stage) { return stage == 4 || stage == 6 || stage == 8; }
bool IsTextId(const std::string& name) { return engine::EnumParse<StringID>(name).has_value(); }

}  // namespace

TEST(ShippedTables, StageSettingHasEveryStageOnceWithPlayableRows) {
  const auto& s = Shipped().stageSetting;
  ASSERT_EQ(s.numberOfRow, kStages);
  const int brooms = static_cast<int>(Shipped().brooms.size());
  for (int stage = 1; stage <= kStages; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ASSERT_EQ(std::count(s.stage_id.begin(), s.stage_id.end(), stage), 1);
    const int i = s.FindRow(stage);
    EXPECT_GE(s.rap[i], 1);
    EXPECT_GE(s.cpu_num[i], 0);
    EXPECT_LE(s.cpu_num[i], 3);
    EXPECT_EQ(s.cpu_num[i] == 0, IsHunt(stage));
    const int ids[] = {s.cpu1_id[i], s.cpu2_id[i], s.cpu3_id[i]};
    const int partners[] = {s.cpu1_partner_id[i], s.cpu2_partner_id[i], s.cpu3_partner_id[i]};
    const int brms[] = {s.cpu1_partner_broom_id[i], s.cpu2_partner_broom_id[i], s.cpu3_partner_broom_id[i]};
    const int levels[] = {s.cpu1_level[i], s.cpu1_level_hard[i], s.cpu1_level_very_hard[i],
                          s.cpu2_level[i], s.cpu2_level_hard[i], s.cpu2_level_very_hard[i],
                          s.cpu3_level[i], s.cpu3_level_hard[i], s.cpu3_level_very_hard[i]};
    std::set<int> characters{s.player_partner_id[i]};
    for (int r = 0; r < 3; ++r) {
      EXPECT_TRUE(ids[r] >= 1 && ids[r] <= 7);
      EXPECT_TRUE(partners[r] >= 1 && partners[r] <= 7);
      EXPECT_TRUE(brms[r] >= 1 && brms[r] <= brooms);
      characters.insert(ids[r]);
      characters.insert(partners[r]);
    }
    EXPECT_EQ(characters.size(), 7u) << "the player's partner, racers and partners are seven characters";
    for (int l : levels) EXPECT_TRUE(l >= 1 && l <= 10);
    EXPECT_LE(s.cpu_attack_interval_min[i], s.cpu_attack_interval_max[i]);
    EXPECT_LE(s.cpu_attack_distance_min[i], s.cpu_attack_distance_max[i]);
    EXPECT_GT(s.cpu_attack_bullet_speed[i], 0.0f);
    EXPECT_GT(s.cpu_attack_bullet_size[i], 0.0f);
    EXPECT_GT(s.distance_of_run_after_goal_max[i], 0.0f);
  }
  EXPECT_EQ(s.cpu_num[s.FindRow(13)], 3);  // the cup race
}

TEST(ShippedTables, ChallengesAreThreePerStageInOrder) {
  const auto& c = Shipped().stageChallenge;
  ASSERT_EQ(c.stageIDArray.size(), static_cast<std::size_t>(kStages * 3));
  const std::set<std::string> formats{"MENU_LABEL_CHALLENGE_RACE_SECONDS", "MENU_LABEL_CHALLENGE_RACE_PLACE",
                                      "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE",
                                      "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT"};
  for (int stage = 1; stage <= kStages; ++stage) {
    EXPECT_EQ(c.FindFirstRow(stage), (stage - 1) * 3);
    for (int n = 0; n < 3; ++n) {
      const int i = (stage - 1) * 3 + n;
      SCOPED_TRACE("stage " + std::to_string(stage) + " challenge " + std::to_string(n));
      EXPECT_EQ(c.stageIDArray[i], stage);
      EXPECT_EQ(c.challengeNoArray[i], n);
      EXPECT_TRUE(formats.count(c.object_messageArray[i]));
      EXPECT_TRUE(c.ombrapointArray[i] > 0 || c.magicStoneArray[i] > 0);
      // The measure its text shows is the one condition that applies.
      const std::string& m = c.object_messageArray[i];
      EXPECT_EQ(c.object_TimeArray[i] != -1.0f, m == "MENU_LABEL_CHALLENGE_RACE_SECONDS");
      EXPECT_EQ(c.object_RankArray[i] != -1, m == "MENU_LABEL_CHALLENGE_RACE_PLACE");
      EXPECT_EQ(c.object_RingSecureRatioArray[i] != -1.0f, m == "MENU_LABEL_CHALLENGE_RACE_RING_PASSING_RATE");
      EXPECT_EQ(c.object_ghostCountArray[i] != -1.0f, m == "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT");
      EXPECT_EQ(m == "MENU_LABEL_CHALLENGE_GHOST_HUNT_COUNT", IsHunt(stage));
      if (c.object_RankArray[i] != -1) {
        const auto& s = Shipped().stageSetting;
        EXPECT_LE(c.object_RankArray[i], s.cpu_num[s.FindRow(stage)] + 1);  // a place one can reach
      }
    }
  }
}

TEST(ShippedTables, ClearJudgementsAndRewardsAreInStageOrder) {
  const auto& j = Shipped().stageClearJudge;
  const auto& r = Shipped().rewardData;
  ASSERT_EQ(j.stage_idArray.size(), static_cast<std::size_t>(kStages));
  ASSERT_EQ(r.stageID_Array.size(), static_cast<std::size_t>(kStages));
  for (int i = 0; i < kStages; ++i) {
    EXPECT_EQ(j.stage_idArray[i], i + 1);
    EXPECT_GE(j.clear_rankArray[i], 1);
    EXPECT_GT(j.clear_timeArray[i], 0.0f);
    EXPECT_EQ(r.stageID_Array[i], i + 1);
    EXPECT_GT(r.basicOmbrahavenPoint_Array[i], 0);
    EXPECT_GE(r.rank1_Array[i], r.rank2_Array[i]);
    EXPECT_GE(r.rank2_Array[i], r.rank3_Array[i]);
    EXPECT_GE(r.rank3_Array[i], r.rank4_Array[i]);
  }
}

TEST(ShippedTables, RacersPartnersSpeechAndItems) {
  const auto& md = Shipped();
  const auto& cpu = md.cpuRaceStatus;
  ASSERT_EQ(cpu.moveSpeedMaxListEveryGameLevelArray.size(), 10u);  // levels 1 to 10
  ASSERT_EQ(cpu.moveSpeedAccelerationListEveryGameLevelArray.size(), 10u);
  EXPECT_TRUE(std::is_sorted(cpu.moveSpeedMaxListEveryGameLevelArray.begin(),
                             cpu.moveSpeedMaxListEveryGameLevelArray.end()));
  EXPECT_GT(cpu.moveSpeedMaxListEveryGameLevelArray[0], 0.0f);

  EXPECT_EQ(md.racePartnerEmotion.numberOfRow, 7);
  EXPECT_EQ(md.racePartnerEmotion.EmoID_LastRap.size(), 7u);

  // The subtitle board indexes the lines by speech id NONE 0 to SPECIAL_READY 12.
  ASSERT_EQ(md.singleRaceSpeech.size(), 13u);
  for (std::size_t id = 0; id < md.singleRaceSpeech.size(); ++id) {
    const auto& line = md.singleRaceSpeech[id];
    EXPECT_EQ(line.ID, std::to_string(id));
    if (id == 0) continue;
    for (const auto* text : {&line.Mirt, &line.Pelva, &line.Orvy, &line.Selka, &line.Brisca, &line.Gretholde,
                             &line.Tamarika}) {
      EXPECT_FALSE(text->empty()) << "speech " << id;
    }
  }

  for (const char* situation : {"1st", "1st_Hard", "1st_VeryHard"}) {
    const ItemLot* lot = md.FindItemLot(situation);
    ASSERT_NE(lot, nullptr) << situation;
    EXPECT_GT(lot->lotTotal, 0);
    EXPECT_EQ(lot->columnArray.size(), 3u);
  }
}

TEST(ShippedTables, EquipmentIdsRunWithoutGapsAndPointAtRealRows) {
  const auto& md = Shipped();
  ASSERT_EQ(md.brooms.size(), 19u);
  for (std::size_t i = 0; i < md.brooms.size(); ++i) {
    const auto& b = md.brooms[i];
    EXPECT_EQ(b.ID, std::to_string(i + 1));
    EXPECT_TRUE(b.slot >= 3 && b.slot <= 5);
    EXPECT_GE(b.rank, 1);
    EXPECT_GT(b.defaultSpeed, 0.0f);
    EXPECT_GT(b.defaultAcceleration, 0.0f);  // a divisor of the flight model
    EXPECT_GT(b.defaultControll, 0.0f);
    EXPECT_LE(b.defaultControll, 1.0f);  // an interpolation factor per step
    for (const auto* key : {&b.displayName, &b.description, &b.descriptionShort}) {
      EXPECT_TRUE(IsTextId(*key)) << *key;
    }
  }

  std::set<int> skills(md.battleSkill.skill_id.begin(), md.battleSkill.skill_id.end());
  EXPECT_EQ(skills.size(), md.battleSkill.skill_id.size()) << "skill ids are unique";
  for (std::size_t i = 0; i < md.battleSkill.bulletType.size(); ++i) {
    const int t = md.battleSkill.bulletType[i];
    EXPECT_TRUE(t >= -1 && t <= 2);
  }

  ASSERT_GE(md.accessories.size(), static_cast<std::size_t>(AccessoryStatus::IdAccessoryComet));
  ASSERT_LE(md.accessories.size(), 255u);
  for (std::size_t i = 0; i < md.accessories.size(); ++i) {
    const auto& a = md.accessories[i];
    EXPECT_EQ(a.ID, std::to_string(i + 1));
    EXPECT_TRUE(a.skillId == 0 || skills.count(a.skillId)) << a.ID;
    for (const auto* key : {&a.displayName, &a.description, &a.descriptionShort}) {
      EXPECT_TRUE(IsTextId(*key)) << *key;
    }
  }
  // Accessories the item draw (8) and the magic effects (9) ask for.
  EXPECT_NE(md.FindAccessory(8), nullptr);
  EXPECT_NE(md.FindAccessory(9), nullptr);
}

TEST(ShippedTables, EveryBuffTheCodeAppliesIsPresentOnce) {
  const auto& md = Shipped();
  std::vector<int> ids;
  for (const auto& b : md.buffs) ids.push_back(*engine::Worksheet::ParseInt(b.ID));
  std::sort(ids.begin(), ids.end());
  // Magic kinds with an effect; NONE 0 and NORMAL_DASH 4 have none.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}));
  for (const auto& b : md.buffs) {
    SCOPED_TRACE(b.buffName);
    EXPECT_GT(b.duration, 0.0f);
    EXPECT_GT(b.maxSpeed, 0.0f);
    EXPECT_GT(b.acceleration, 0.0f);  // the stack divides by it
    EXPECT_GT(b.controll, 0.0f);
    EXPECT_EQ(b.isDebuff(), b.maxSpeed < 1.0f);  // the stack tells debuffs by their speed factor
  }
}
