// The ley rings along a course: crossing, pass and miss, chimes, combo, the lit window, laps,
// forks and the passage rate.
#include "race/rings/LeyRingManager.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/vr/VRRuntime.h"
#include "flight/magic/MagicGageManager.h"
#include "race/course/PassPoint.h"
#include "race/courseout/CourseOutUIManager.h"
#include "race/rings/LeyRingStatus.h"
#include "race/rings/LeyRingUnitStatus.h"
#include "race/rings/LeylineDrawer.h"
#include "race/rings/RaceAudioScene.h"
#include "race/scene/SingleRaceSceneManager.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// One unit of the test course: how many rings, where they start along z, where it leads.
struct UnitLayout {
  int rings = 3;
  std::vector<int> next;
  bool confluence = false;
  LeyRingUnitStatus::UnitType type = LeyRingUnitStatus::UnitType::STANDARD_UNIT;
  float x = 0.0f;  // sideways offset, so branches sit apart
  std::vector<float> scales = {};  // per ring; 1 when not given
};

class LeyRingManagerTest : public race_test::RaceAudioScene {
 protected:
  static constexpr float kSpacing = 20.0f;

  // Builds the course under an object tagged "RaceCourceObject": units laid out along +z,
  // their rings facing back along the course, and the dim master mirroring them.
  void BuildCourse(const std::vector<UnitLayout>& units) {
    course = GameObject::Create("Course");
    course->SetTag("RaceCourceObject");
    auto* lit = GameObject::Create("LeyRings", course->transform());
    auto* dim = GameObject::Create("InActiveLeyRings", course->transform());
    float z = 0.0f;
    for (size_t u = 0; u < units.size(); ++u) {
      auto* unit = GameObject::Create("Unit" + std::to_string(u), lit->transform());
      auto* status = unit->AddComponent<LeyRingUnitStatus>();
      status->nextBranchUnitNum = units[u].next;
      status->isConfluenceBranch = units[u].confluence;
      status->UNIT_TYPE = units[u].type;
      auto* dimUnit = GameObject::Create("DimUnit" + std::to_string(u), dim->transform());
      std::vector<GameObject*> unitRings, unitDims;
      for (int r = 0; r < units[u].rings; ++r) {
        z += kSpacing;
        const Vector3 at{units[u].x, 10.0f, z};
        auto* ring = GameObject::Create("Ring" + std::to_string(r), unit->transform());
        ring->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
        const float scale = static_cast<size_t>(r) < units[u].scales.size() ? units[u].scales[r] : 1.0f;
        ring->transform()->SetLocalScale(Vector3::one() * scale);
        auto* twin = GameObject::Create("DimRing" + std::to_string(r), dimUnit->transform());
        twin->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 180, 0));
        unitRings.push_back(ring);
        unitDims.push_back(twin);
      }
      rings.push_back(unitRings);
      dims.push_back(unitDims);
      auto* pp = GameObject::Create("PassPoint" + std::to_string(u))->AddComponent<PassPoint>();
      pp->unitNum = static_cast<int>(u);
      pp->sectionInfoID = std::string(1, static_cast<char>('a' + u));
      passPoints.push_back(pp);
    }
    arrow = GameObject::Create(CourseOutUIManager::kObjectName)->AddComponent<CourseOutUIManager>();
    manager = GameObject::Create(LeyRingManager::kObjectName)->AddComponent<LeyRingManager>();
    manager->DISPLAY_RING_COUNT = 2;
  }

  // A race of `laps` laps run by an idle race manager (its set-up never runs).
  void WithRace(int laps) {
    auto* holder = GameObject::Create("PF_SingleRaceSceneManager");
    holder->SetActive(false);
    race = holder->AddComponent<SingleRaceSceneManager>();
    race->totalLapNum = laps;
    race->currentSingleRaceType = SingleRaceSceneManager::SingleRaceType::RACE;
    race->raceUnitCount = static_cast<int>(rings.size());
    manager->singleRaceSceneManager = race;
  }

  void Start() {
    RunFrames(1);
    manager->Init();
    ASSERT_TRUE(manager->isInitialized);
    TakeEffects();
  }

  // The player flies through the plane of a ring at (dx, dy) from its centre, in world units.
  void Cross(GameObject* ring, float dx = 0.0f, float dy = 0.0f) {
    RunFrames(1);
    const Vector3 c = ring->transform()->position();
    player->transform()->SetPosition({c.x + dx, c.y + dy, c.z - 1.0f});
    manager->RaceSceneUpdate();
    player->transform()->SetPosition({c.x + dx, c.y + dy, c.z + 1.0f});
    manager->RaceSceneUpdate();
  }
  // Flies through every ring of a unit (centred, or all at one offset), then enters `next`.
  void FlyUnit(int unit, int next, float dx = 0.0f) {
    for (GameObject* ring : rings[static_cast<size_t>(unit)]) Cross(ring, dx);
    if (next >= 0) manager->ChangeUnitByOther(passPoints[static_cast<size_t>(next)], false);
  }

  bool Lit(int unit, int ring) const { return rings[unit][ring]->activeSelf(); }
  bool Dim(int unit, int ring) const { return dims[unit][ring]->activeSelf(); }

  GameObject* course = nullptr;
  LeyRingManager* manager = nullptr;
  CourseOutUIManager* arrow = nullptr;
  SingleRaceSceneManager* race = nullptr;
  std::vector<std::vector<GameObject*>> rings, dims;
  std::vector<PassPoint*> passPoints;
};

TEST_F(LeyRingManagerTest, SetUpLetsUnitsLightsTheFirstWindowAndAimsTheArrow) {
  BuildCourse({{3, {1}}, {3, {2}}, {3, {0}}});
  Start();
  EXPECT_EQ(manager->raceUnitCount, 3);
  EXPECT_EQ(manager->currentSectionID, "a");
  EXPECT_EQ(rings[2][0]->transform()->parent()->gameObject()->GetComponent<LeyRingUnitStatus>()->sectionID, "c");
  EXPECT_EQ(manager->allLeyRingList.size(), 9u);
  for (auto& unit : rings)
    for (GameObject* ring : unit) EXPECT_NE(ring->GetComponent<LeyRingStatus>(), nullptr);
  // Two rings ahead are lit; their twins are dark; everything else shows its twin.
  EXPECT_TRUE(Lit(0, 0) && Lit(0, 1));
  EXPECT_FALSE(Dim(0, 0) || Dim(0, 1));
  EXPECT_FALSE(Lit(0, 2));
  EXPECT_TRUE(Dim(0, 2) && Dim(1, 0));
  EXPECT_EQ(arrow->targetObject.get(), rings[0][0]);
  // Without a race manager the race is one lap, and it is the last.
  EXPECT_EQ(manager->raceLapNum, 1);
  EXPECT_TRUE(manager->isFinalLap);
}

TEST_F(LeyRingManagerTest, ThreeUnitsChimeInOrderAndAMissStartsAgainAtA) {
  BuildCourse({{3, {1}}, {3, {2}}, {3, {0}}});
  WithRace(2);
  Start();
  std::vector<std::string> chimes;
  auto fly = [&](int unit, int ring, float dx) {
    Cross(rings[unit][ring], dx);
    for (auto& e : TakeEffects()) chimes.push_back(e);
  };
  for (int u = 0; u < 3; ++u) {
    for (int r = 0; r < 3 && u * 3 + r < 8; ++r) fly(u, r, 0.0f);
    if (u < 2) manager->ChangeUnitByOther(passPoints[static_cast<size_t>(u + 1)], false);
  }
  const std::vector<std::string> eight = {"SE_1PRace_PassLeyRing_A", "SE_1PRace_PassLeyRing_B",
                                          "SE_1PRace_PassLeyRing_C2", "SE_1PRace_PassLeyRing_D",
                                          "SE_1PRace_PassLeyRing_E", "SE_1PRace_PassLeyRing_F",
                                          "SE_1PRace_PassLeyRing_G", "SE_1PRace_PassLeyRing_A"};
  EXPECT_EQ(chimes, eight);
  // The ninth ring is missed: silence, and the next pass starts at A again.
  fly(2, 2, 8.0f);
  EXPECT_EQ(chimes.size(), 8u);
  EXPECT_EQ(manager->LeyRingSE_StateCache, LeyRingManager::LeyRingSE_State::PassLeyRing_A);
  manager->ChangeUnitByOther(passPoints[0], false);
  fly(0, 0, 0.0f);
  ASSERT_EQ(chimes.size(), 9u);
  EXPECT_EQ(chimes.back(), "SE_1PRace_PassLeyRing_A");
}

TEST_F(LeyRingManagerTest, ComboBestComboResultListAndTheBroomsComboBonus) {
  BuildCourse({{3, {1}}, {3, {0}}});
  WithRace(2);
  fsm->maxRingCombo = 10;
  fsm->maxBonusSpeed = 5;
  Start();
  const size_t vibrationsBefore = engine::VRRuntime::VibrationHistory().size();
  Cross(rings[0][0]);
  Cross(rings[0][1]);
  Cross(rings[0][2]);
  manager->ChangeUnitByOther(passPoints[1], false);
  EXPECT_EQ(manager->comboCount, 3);
  EXPECT_FLOAT_EQ(fsm->ringComboSpeedBonus, 3.0f / 10.0f * 5.0f);
  const size_t vibrationsAfterPasses = engine::VRRuntime::VibrationHistory().size();
  EXPECT_GT(vibrationsAfterPasses, vibrationsBefore);
  EXPECT_EQ(engine::VRRuntime::VibrationHistory().back().hand, engine::VRHand::Left) << "the broom hand";
  Cross(rings[1][0], 0.0f, 7.0f);  // a miss
  EXPECT_EQ(manager->comboCount, 0);
  EXPECT_FLOAT_EQ(fsm->ringComboSpeedBonus, 0.0f);
  EXPECT_EQ(engine::VRRuntime::VibrationHistory().size(), vibrationsAfterPasses) << "a miss does not vibrate";
  Cross(rings[1][1]);
  Cross(rings[1][2]);
  EXPECT_EQ(manager->comboCount, 2);
  EXPECT_EQ(manager->maxComboCount, 3);
  EXPECT_EQ(manager->goThroughLeyRingList(), (std::vector<int>{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(manager->CurrentRingCombo(), 2);
  EXPECT_EQ(manager->GetRingsPassedNum(), 5);
}

// The pass radius is 6 in the ring's own units: x² + y² below 36, whatever the ring's scale.
TEST_F(LeyRingManagerTest, PassRadiusFollowsTheRingsScale) {
  struct Case {
    float scale, offset;
    int result;
  };
  const Case cases[] = {
      {1.0f, 5.9f, LeyRingResults::kPassed}, {1.0f, 6.0f, LeyRingResults::kMissed},
      {0.5f, 2.9f, LeyRingResults::kPassed}, {0.5f, 3.1f, LeyRingResults::kMissed},
      {2.0f, 11.9f, LeyRingResults::kPassed}, {2.0f, 12.1f, LeyRingResults::kMissed},
  };
  UnitLayout unit{static_cast<int>(std::size(cases)), {0}};
  for (const Case& c : cases) unit.scales.push_back(c.scale);
  BuildCourse({unit});
  Start();
  for (size_t i = 0; i < std::size(cases); ++i) {
    Cross(rings[0][i], 0.0f, cases[i].offset);  // upwards: the yaw of the ring leaves y exact
    ASSERT_EQ(manager->goThroughLeyRingList().size(), i + 1);
    EXPECT_EQ(manager->goThroughLeyRingList()[i], cases[i].result)
        << "scale " << cases[i].scale << " offset " << cases[i].offset;
  }
}

TEST_F(LeyRingManagerTest, OnTheRingsPlaneIsNotYetACrossing) {
  BuildCourse({{2, {0}}});
  Start();
  const Vector3 c = rings[0][0]->transform()->position();
  player->transform()->SetPosition({c.x, c.y, c.z});
  manager->RaceSceneUpdate();
  EXPECT_TRUE(manager->goThroughLeyRingList().empty());
  player->transform()->SetPosition({c.x, c.y, c.z + 0.01f});
  manager->RaceSceneUpdate();
  EXPECT_EQ(manager->goThroughLeyRingList().size(), 1u);
}

TEST_F(LeyRingManagerTest, TheLitWindowMovesOnAndCrossedRingsLeaveDimTwinsUntilTheFinalLap) {
  BuildCourse({{3, {1}}, {3, {0}, false, LeyRingUnitStatus::UnitType::FINAL_UNIT}});
  WithRace(2);
  Start();
  Cross(rings[0][0]);
  // Ring 2 comes in; the crossed ring goes out and its twin shows.
  EXPECT_FALSE(Lit(0, 0));
  EXPECT_TRUE(Dim(0, 0));
  EXPECT_TRUE(Lit(0, 1) && Lit(0, 2));
  EXPECT_FALSE(Dim(0, 2));
  Cross(rings[0][1]);
  // The window reaches the unit's end: the next unit is lit.
  EXPECT_TRUE(Lit(1, 0) && Lit(1, 1));
  EXPECT_FALSE(Lit(1, 2));
  Cross(rings[0][2]);
  manager->ChangeUnitByOther(passPoints[1], false);
  FlyUnit(1, 0);
  EXPECT_TRUE(manager->isFinalLap);
  EXPECT_EQ(manager->nowLapNum, 2);
  // Lap 2 is the last: unit 1 was left with its twins, unit 0's crossed rings leave none.
  EXPECT_TRUE(Dim(1, 0) && Dim(1, 1) && Dim(1, 2));
  Cross(rings[0][0]);
  EXPECT_FALSE(Lit(0, 0));
  EXPECT_FALSE(Dim(0, 0));
  Cross(rings[0][1]);
  Cross(rings[0][2]);
  manager->ChangeUnitByOther(passPoints[1], false);
  for (int r = 0; r < 3; ++r) {
    Cross(rings[1][r]);
    EXPECT_FALSE(Dim(1, r)) << r;
  }
  // After the final lap's FINAL_UNIT nothing further is lit, and the last ring ends the race.
  EXPECT_FALSE(Lit(0, 0) || Lit(0, 1));
  EXPECT_TRUE(manager->isFinishRace);
  // Finished: no more judging.
  const size_t crossed = manager->goThroughLeyRingList().size();
  Cross(rings[1][2]);
  EXPECT_EQ(manager->goThroughLeyRingList().size(), crossed);
}

TEST_F(LeyRingManagerTest, AShortUnitLightsTheUnitsAfterItButNeverTheFirst) {
  BuildCourse({{3, {1}}, {1, {2}}, {3, {3}}, {1, {0}}});
  manager->DISPLAY_RING_COUNT = 3;
  WithRace(2);
  Start();
  Cross(rings[0][0]);
  // The window reaches the end of unit 0: unit 1 has one ring, so unit 2 is lit as well.
  EXPECT_TRUE(Lit(1, 0));
  EXPECT_TRUE(Lit(2, 0) && Lit(2, 1) && Lit(2, 2));
  Cross(rings[0][1]);
  Cross(rings[0][2]);
  manager->ChangeUnitByOther(passPoints[1], false);
  Cross(rings[1][0]);
  manager->ChangeUnitByOther(passPoints[2], false);
  EXPECT_FALSE(Lit(0, 0)) << "unit 0 was put out when it was left";
  Cross(rings[2][0]);
  // Unit 3 is short too, but what follows it is the start of the course.
  EXPECT_TRUE(Lit(3, 0));
  EXPECT_FALSE(Lit(0, 0));
}

TEST_F(LeyRingManagerTest, AForkPutsOutTheBranchNotTakenUpToTheConfluence) {
  // 0 forks into 1 and 2, which join again at 3 (the confluence); 3 leads back to 0.
  BuildCourse({{2, {1, 2}}, {2, {3}, false, {}, -30.0f}, {2, {3}, false, {}, 30.0f}, {2, {0}, true}});
  WithRace(2);
  Start();
  Cross(rings[0][0]);
  Cross(rings[0][1]);
  // Both branches were lit when the window reached the fork.
  EXPECT_TRUE(Lit(1, 0) && Lit(2, 0));
  manager->ChangeUnitByOther(passPoints[2], false);
  EXPECT_EQ(manager->currentSectionID, "c");
  EXPECT_FALSE(Lit(1, 0) || Lit(1, 1));
  EXPECT_TRUE(Dim(1, 0) && Dim(1, 1));
  EXPECT_TRUE(Lit(2, 0));
  EXPECT_EQ(arrow->targetObject.get(), rings[2][0]);
  // The confluence is left alone: the window lights it from the branch taken.
  Cross(rings[2][0]);
  EXPECT_TRUE(Lit(3, 0));
}

TEST_F(LeyRingManagerTest, ABranchWithoutAConfluenceStopsWhereItComesRound) {
  // Unit 2 leads to 4 and 4 back to 2: no confluence anywhere.
  BuildCourse({{1, {1, 2}}, {1, {3}}, {1, {4}}, {1, {0}}, {1, {2}}});
  Start();
  Cross(rings[0][0]);
  manager->ChangeUnitByOther(passPoints[1], false);
  EXPECT_EQ(manager->nowUnitNum, 1);
  EXPECT_FALSE(Lit(2, 0) || Lit(4, 0));
}

TEST_F(LeyRingManagerTest, PassageRateCountsEachRingOnce) {
  BuildCourse({{2, {1}}, {2, {0}}});
  WithRace(2);
  Start();
  // Lap 1: ring 0 passed, the others missed; lap 2: ring 0 missed, ring 1 passed.
  Cross(rings[0][0]);
  Cross(rings[0][1], 9.0f);
  manager->ChangeUnitByOther(passPoints[1], false);
  FlyUnit(1, 0, 9.0f);
  Cross(rings[0][0], 9.0f);
  Cross(rings[0][1]);
  EXPECT_EQ(manager->GetRingsPassedNum(), 2);
  struct Case {
    int adjust, rate;
  };
  // Two of four rings passed.
  const Case cases[] = {{0, 50}, {2, 33}, {-1, 66}, {-2, 100}, {-3, 100}, {-4, 0}, {-10, 0}};
  for (const Case& c : cases) EXPECT_EQ(manager->GetRingPassedRate(c.adjust), c.rate) << "adjust " << c.adjust;
}

TEST_F(LeyRingManagerTest, ARingPassedOnOneLapAndMissedOnTheNextCountsOnce) {
  BuildCourse({{1, {0}}});
  WithRace(2);
  Start();
  Cross(rings[0][0]);
  manager->ChangeUnitByOther(passPoints[0], false);
  Cross(rings[0][0], 9.0f);
  EXPECT_EQ(manager->GetRingsPassedNum(), 1);
  EXPECT_EQ(manager->GetRingPassedRate(0), 100);
}

TEST_F(LeyRingManagerTest, EnteringUnitZeroAfterTheLastLapFinishesAndAWarpSounds) {
  BuildCourse({{1, {1}}, {1, {0}}});
  WithRace(1);
  Start();
  EXPECT_TRUE(manager->isFinalLap) << "a race of one lap starts on its last";
  manager->ChangeUnitByOther(passPoints[1], true);
  EXPECT_EQ(TakeEffects(), std::vector<std::string>{"SE_All_Gameplay_Warp"});
  EXPECT_FALSE(manager->isFinishRace);
  manager->ChangeUnitByOther(passPoints[0], false);
  EXPECT_TRUE(manager->isFinishRace);
}

TEST_F(LeyRingManagerTest, OnAHuntCrossingsOnlyMoveTheTarget) {
  BuildCourse({{2, {1}}, {2, {0}}});
  WithRace(1);
  race->currentSingleRaceType = SingleRaceSceneManager::SingleRaceType::HUNT;
  Start();
  EXPECT_TRUE(manager->isHuntOrStage14Mode);
  Cross(rings[0][0]);
  EXPECT_TRUE(manager->goThroughLeyRingList().empty());
  EXPECT_EQ(manager->comboCount, 0);
  EXPECT_TRUE(TakeEffects().empty());
  EXPECT_EQ(manager->targetRingObject.get(), rings[0][1]);
  // Changing units plays only the warp sound; the unit stays.
  manager->ChangeUnitByOther(passPoints[1], true);
  EXPECT_EQ(TakeEffects(), std::vector<std::string>{"SE_All_Gameplay_Warp"});
  EXPECT_EQ(manager->nowUnitNum, 0);
}

TEST_F(LeyRingManagerTest, ALitRingSpinsInToItsRestingScaleAndAngle) {
  BuildCourse({{3, {0}, false, LeyRingUnitStatus::UnitType::STANDARD_UNIT, 0.0f, {2.0f}}});
  Start();
  engine::Transform* t = rings[0][0]->transform();
  EXPECT_FLOAT_EQ(t->localScale().x, 0.0f);
  RunSeconds(0.2);
  EXPECT_GT(t->localScale().x, 0.5f);
  EXPECT_LT(t->localScale().x, 1.5f);
  RunSeconds(1.5);
  EXPECT_NEAR(t->localScale().x, 2.0f, 1e-4f);
  EXPECT_LT(Vector3::Angle(t->forward(), Quaternion::Euler(0, 180, 0) * Vector3::forward()), 0.1f);
  EXPECT_LT(Vector3::Angle(t->up(), Vector3::up()), 0.1f) << "one full turn about the ring's axis";
}

TEST_F(LeyRingManagerTest, TheMagicGaugeGainsOnAPassAndLosesOnAMiss) {
  BuildCourse({{2, {0}}});
  auto* gauge = player->AddComponent<MagicGageManager>();
  gauge->magicIncreaseRatio = 0.0f;
  gauge->magicPoint = 50.0f;
  Start();
  RunFrames(1);
  ASSERT_TRUE(gauge->leyRingManager);
  Cross(rings[0][0]);
  RunFrames(1);
  EXPECT_FLOAT_EQ(gauge->magicPoint, 50.0f + gauge->LEYRING_MAGIC_INCREASE_POINT);
  Cross(rings[0][1], 8.0f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(gauge->magicPoint,
                  50.0f + gauge->LEYRING_MAGIC_INCREASE_POINT + gauge->MISSED_LEYRING_PENALTY_MAGIC_POINT);
}

TEST_F(LeyRingManagerTest, ALeyLineJoinsItsTwoObjectsOnceItHasAPartner) {
  auto* from = GameObject::Create("From");
  auto* to = GameObject::Create("To");
  auto* line = from->AddComponent<LeylineDrawer>();
  RunFrames(1);
  EXPECT_EQ(from->GetComponent<engine::LineRenderer>(), nullptr) << "nothing drawn before Init";
  engine::Gradient colours;
  line->Init(to, 0.2f, nullptr, colours);
  from->transform()->SetPosition({1, 2, 3});
  to->transform()->SetPosition({4, 5, 6});
  RunFrames(1);
  auto* renderer = from->GetComponent<engine::LineRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_FLOAT_EQ(renderer->startWidth, 0.2f);
  EXPECT_FLOAT_EQ(renderer->endWidth, 0.2f);
  EXPECT_EQ(renderer->GetPositions(), (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
  to->transform()->SetPosition({7, 8, 9});
  RunFrames(1);
  EXPECT_EQ(renderer->GetPosition(1), (Vector3{7, 8, 9}));
}

TEST_F(LeyRingManagerTest, MissingCourseOrUnitStatusIsReportedNotACrash) {
  manager = GameObject::Create(LeyRingManager::kObjectName)->AddComponent<LeyRingManager>();
  RunFrames(1);
  manager->Init();
  EXPECT_FALSE(manager->isInitialized);
  EXPECT_TRUE(log.ContainsSubstring("RaceCourceObject"));
  manager->RaceSceneUpdate();
  EXPECT_EQ(manager->GetRingPassedRate(0), 0);
}

}  // namespace
