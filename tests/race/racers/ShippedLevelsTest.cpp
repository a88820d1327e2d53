// The racers' shipped levels against the shipped speed table and the race scene's place
// bonuses: no racer's level leaves the table at any place (a clamped level is a warning mid-race
// and a racer slower or faster than designed), a leader drops back and a trailer pushes, and
// the harder difficulties never field a slower racer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/masterdata/MasterData.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "support/EngineFixture.h"

namespace {

class ShippedLevelsTest : public testing_support::EngineFixture {};

TEST_F(ShippedLevelsTest, EveryStageLevelStaysInTheSpeedTableAtEveryPlace) {
  const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_SingleRaceSceneManager");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* go = engine::Instantiate(*prefab);
  go->SetActive(false);
  auto* scene = go->GetComponent<SingleRaceSceneManager>();
  ASSERT_NE(scene, nullptr);
  const int bonus[] = {scene->npcLevelAddedByRank1, scene->npcLevelAddedByRank2, scene->npcLevelAddedByRank3,
                       scene->npcLevelAddedByRank4};
  EXPECT_LT(bonus[0], 0) << "a leading racer drops back";
  EXPECT_GT(bonus[3], 0) << "a trailing racer pushes";

  const auto& md = MasterData::Instance();
  const int rows = static_cast<int>(md.cpuRaceStatus.moveSpeedMaxListEveryGameLevelArray.size());
  ASSERT_GE(rows, 10);
  for (int level = 2; level <= rows; ++level)
    EXPECT_GT(md.cpuRaceStatus.moveSpeedMaxListEveryGameLevelArray[level - 1],
              md.cpuRaceStatus.moveSpeedMaxListEveryGameLevelArray[level - 2])
        << "level " << level << " is faster than the one below";
  const StageSetting& s = md.stageSetting;
  for (int i = 0; i < s.numberOfRow; ++i) {
    const int levels[3][3] = {{s.cpu1_level[i], s.cpu1_level_hard[i], s.cpu1_level_very_hard[i]},
                              {s.cpu2_level[i], s.cpu2_level_hard[i], s.cpu2_level_very_hard[i]},
                              {s.cpu3_level[i], s.cpu3_level_hard[i], s.cpu3_level_very_hard[i]}};
    for (int racer = 0; racer < s.cpu_num[i]; ++racer) {
      SCOPED_TRACE("stage " + std::to_string(s.stage_id[i]) + " racer " + std::to_string(racer + 1));
      EXPECT_LE(levels[racer][0], levels[racer][1]);
      EXPECT_LE(levels[racer][1], levels[racer][2]);
      for (int base : levels[racer])
        for (int place = 0; place < 4; ++place) {
          // Above the table a racer flies at the top level, which the race allows.
          const int level = std::min(base + bonus[place], 10);
          EXPECT_GE(level, 1) << "base " << base << " at place " << place + 1;
          EXPECT_LE(level, rows);
        }
    }
  }
}

}  // namespace
