// Three racers race the shipped courses at their stage's levels, with their partners and
// lines, ranked twice a second against a player flying the course at the starting broom's
// pace: every racer finishes its laps on every race map, the places change during the race,
// and on map 03's normal difficulty the field stays close to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <string>
#include <vector>

#include "core/masterdata/MasterData.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/racers/NPCTandrilLineManager.h"
#include "race/racers/RacerFixture.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/racers/SingleRacePartner.h"

using namespace engine;

namespace {

// The player's pace over a lap with its turns on the starting broom (top speed 36).
constexpr float kPlayerPace = 33.0f;

class RaceOnMapTest : public racer_test::RacerFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(RaceOnMapTest, EveryRacerFinishesAndThePlacesChange) {
  const int kStage = std::get<0>(GetParam());
  const int difficulty = std::get<1>(GetParam());
  Random::InitState(3000 + static_cast<unsigned>(difficulty + 10 * kStage));
  char mapName[32];
  std::snprintf(mapName, sizeof mapName, "SC_SinglePlayer_Map_%02d", kStage);
  Scene* map = SceneManager::LoadScene(mapName);
  ASSERT_NE(map, nullptr);
  SceneManager::SetActiveScene(map);
  auto* course = FindObjectOfType<PassPointManager>();
  ASSERT_NE(course, nullptr);
  course->InitInRace();
  ASSERT_FALSE(course->allPassPointList.empty());
  const float lapLength = course->GetTotalDistanceOfThisCourse();

  const StageSetting& rows = MasterData::Instance().stageSetting;
  const auto row = static_cast<size_t>(rows.FindRow(kStage));
  const int laps = rows.rap[row];
  const std::vector<int> levels[3] = {
      {rows.cpu1_level[row], rows.cpu2_level[row], rows.cpu3_level[row]},
      {rows.cpu1_level_hard[row], rows.cpu2_level_hard[row], rows.cpu3_level_hard[row]},
      {rows.cpu1_level_very_hard[row], rows.cpu2_level_very_hard[row], rows.cpu3_level_very_hard[row]}};
  const std::vector<int> keys = {rows.cpu1_id[row], rows.cpu2_id[row], rows.cpu3_id[row]};
  const std::vector<int> partnerKeys = {rows.cpu1_partner_id[row], rows.cpu2_partner_id[row], rows.cpu3_partner_id[row]};

  SingleRaceSceneManager* scene = MakeRaceScene(kStage, laps);
  // The level bonuses by place the racers are tuned with (designers' values of the race scene).
  scene->npcLevelAddedByRank1 = -1;
  scene->npcLevelAddedByRank2 = 0;
  scene->npcLevelAddedByRank3 = 1;
  scene->npcLevelAddedByRank4 = 1;

  const Vector3 start = GameObject::Find("PF_PlayerStartPosition")->transform()->position();
  const Vector3 offsets[3] = {{-3, 1, 2}, {3, 2, 3}, {2, -1, -1}};
  const char* models[] = {"Mirt", "Pelva", "Orvy", "Selka", "Brisca", "Tamarika", "Gretholde"};
  std::vector<SingleRaceCPU*> racers;
  std::vector<SingleRacePartner*> partners;
  for (int i = 0; i < 3; ++i) {
    const Prefab* p = Prefab::Load("templates/race/PF_SingleRaceCPU");
    GameObject* go = Instantiate(*p, start + offsets[i], Quaternion::identity());
    go->SetName("PF_SingleRaceCPU_" + std::to_string(i + 1));
    auto* cpu = go->GetComponent<SingleRaceCPU>();
    cpu->Init(levels[difficulty][static_cast<size_t>(i)], i + 1, laps, course,
              racer_test::Character(models[keys[static_cast<size_t>(i)] - 1]), racer_test::Broom("Broom_04_Silver"),
              static_cast<SingleRaceSceneManager::SingleRacePersonKey>(i + 1), keys[static_cast<size_t>(i)]);
    cpu->singleRaceSceneManager = scene;
    racers.push_back(cpu);
    SingleRacePartner* partner = MakePartner("PF_SingleRacePartner(cpu" + std::to_string(i + 1) + ")",
                                             start + offsets[i] + Vector3{3, 0, 3});
    partner->Init(go, racer_test::Character(models[partnerKeys[static_cast<size_t>(i)] - 1]),
                  racer_test::Broom("Broom_04_Silver"), partnerKeys[static_cast<size_t>(i)], false);
    cpu->partner = partner;
    partner->StartMove();
    partners.push_back(partner);
  }
  auto* lines = Instantiate(*Prefab::Load("templates/race/PF_NPCTandrilLineManager"))->GetComponent<NPCTandrilLineManager>();
  lines->Init(3);
  for (SingleRaceCPU* r : racers) r->isMove = true;

  // Course distance still to fly: whole laps left, then the baked distance of the target
  // point plus the straight distance to it.
  auto remaining = [&](SingleRaceCPU* r) {
    return static_cast<float>(laps - r->laps - 1) * lapLength + r->targetPassPoint->passFindingInfoDistanceToGoal +
           Vector3::Distance(r->transform()->position(), r->targetPassPoint->transform()->position());
  };
  const float raceLength = static_cast<float>(laps) * lapLength;
  float elapsed = 0, sinceRank = 0;
  int rankChanges = 0;
  std::vector<int> lastRank(3, 0);
  std::vector<float> finish(3, -1);
  const float limit = 3.0f * raceLength / kPlayerPace;
  while (elapsed < limit && std::any_of(finish.begin(), finish.end(), [](float f) { return f < 0; })) {
    RunFrames(1);
    elapsed += static_cast<float>(kFrame);
    for (SingleRaceCPU* r : racers) r->RaceSceneUpdate();
    for (SingleRacePartner* p : partners) p->RaceSceneUpdate();
    for (size_t i = 0; i < 3; ++i)
      if (finish[i] < 0 && racers[i]->isGoal) finish[i] = elapsed;
    sinceRank += static_cast<float>(kFrame);
    if (sinceRank < 0.5f) continue;
    sinceRank = 0;
    const float playerLeft = std::max(0.0f, raceLength - kPlayerPace * elapsed);
    for (size_t i = 0; i < 3; ++i) {
      int place = 1 + (playerLeft < remaining(racers[i]) ? 1 : 0);
      for (size_t j = 0; j < 3; ++j)
        if (j != i && (racers[j]->laps > racers[i]->laps ||
                       (racers[j]->laps == racers[i]->laps && remaining(racers[j]) < remaining(racers[i]))))
          ++place;
      if (lastRank[i] != 0 && lastRank[i] != place) ++rankChanges;
      lastRank[i] = place;
      racers[i]->rank = place;
      racers[i]->ChangeCPULevelByRank();
    }
  }
  const float playerTime = raceLength / kPlayerPace;
  SCOPED_TRACE(testing::Message() << "player " << playerTime << " s, racers " << finish[0] << " " << finish[1] << " "
                                   << finish[2] << " s");
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_GT(finish[i], 0) << "racer " << i + 1 << " did not finish";
    EXPECT_TRUE(log.ContainsSubstring("SingleRaceCPU " + std::to_string(i + 1) + ": goal after " + std::to_string(laps)));
    // Later stages' racers are meant for better brooms; their pace is checked on map 03.
    if (kStage != 3) continue;
    if (difficulty == 0) {
      // On the normal difficulty the field finishes close to a player on the starting broom.
      EXPECT_GT(finish[i], 0.85f * playerTime);
      EXPECT_LT(finish[i], 1.2f * playerTime);
    } else {
      // The harder difficulties are faster, but a better broom can still catch them.
      EXPECT_GT(finish[i], 0.6f * playerTime);
      EXPECT_LT(finish[i], playerTime);
    }
  }
  EXPECT_GT(rankChanges, 0);
}

// Map 03 at every difficulty; every other race map on the normal difficulty.
INSTANTIATE_TEST_SUITE_P(Map03, RaceOnMapTest, ::testing::Combine(::testing::Values(3), ::testing::Values(0, 1, 2)));
INSTANTIATE_TEST_SUITE_P(RaceMaps, RaceOnMapTest,
                         ::testing::Combine(::testing::Values(1, 2, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20),
                                            ::testing::Values(0)));

}  // namespace
