// Flying every shipped course through the race's own progress monitor and course-out judge:
// a player who keeps within 8 m of the line is never judged off course, passes
// every pass point, takes the route it flies at each fork, is carried through the gates and
// completes the stage's laps (the tutorial race: reaches its free flight).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "flight/move/MagicBroomMove.h"
#include "race/course/CourseCheck.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/courseout/CourseOutManager.h"
#include "race/racers/SingleRaceCPU.h"
#include "race/scene/RaceSceneFixture.h"

using engine::Vector3;

namespace {

class CourseFlightTest : public race_test::RaceSceneFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // The pass points a player meets flying `laps` laps, taking fork route lap % routes.
  std::vector<PassPoint*> Plan(PassPointManager& m, int laps, bool tutorial) {
    std::vector<PassPoint*> plan;
    const auto& list = m.allPassPointList;
    for (int lap = 0; lap < laps; ++lap) {
      PassPoint* p = list.front().get();
      while (true) {
        plan.push_back(p);
        if (p->IsGoalPassPoint || (tutorial && p == list.back().get())) break;
        if (p->sectionInfoType == "end") {
          auto links = m.GetLinkPassPointListInSectionEnd(p);
          p = links[static_cast<size_t>(lap) % links.size()].get();
        } else {
          p = list[static_cast<size_t>(p->allPassPointListIndex) + 1].get();
        }
      }
    }
    return plan;
  }
};

TEST_P(CourseFlightTest, APlayerOnTheCourseCompletesItWithoutACourseOut) {
  const std::string name = GetParam();
  const bool tutorial = CourseCheck::IsTutorialScene(name);
  auto child = engine::EnumParse<SC_SceneType>(name);
  ASSERT_TRUE(child);
  LoadStage(*child, name);
  ASSERT_FALSE(HasFatalFailure());
  const engine::Prefab* judgeTemplate = engine::Prefab::Load("templates/race/PF_CourseOutManager");
  ASSERT_NE(judgeTemplate, nullptr);
  engine::GameObject* judgeObject = engine::Instantiate(*judgeTemplate);
  judgeObject->SetName("PF_CourseOutManager");
  auto* judge = judgeObject->GetComponent<CourseOutManager>();
  ASSERT_NE(judge, nullptr);
  // The judge's own defaults, narrower than the stage's settings.
  judge->courseOutRange = 15.0f;
  judge->forcedCourseOutRange = 15.0f;
  engine::Task<> init = manager->SceneInit();
  ASSERT_TRUE(init.IsDone());
  ASSERT_TRUE(judge->isInit);
  ASSERT_NE(manager->passPointManager.get(), nullptr);
  engine::Transform* player = manager->player->transform();
  MagicBroomMove* move = manager->magicBroomMove.get();
  ASSERT_NE(move, nullptr);
  manager->isRaceStart = true;
  move->isRaceStart = true;

  PassPointManager& m = *manager->passPointManager;
  const int laps = tutorial ? 1 : manager->totalLapNum;
  ASSERT_GE(laps, 1);
  const std::vector<PassPoint*> plan = Plan(m, laps, tutorial);

  // Fly from the start through every planned pass point, well off the line (beyond the
  // rings): 8 m to the right on odd laps, to the left on even ones, and 2 m high. Leaving a
  // fork the player keeps to the outside of the route it has chosen.
  const float kOff = 8.0f;
  auto sideAt = [&](size_t i, int lap) {
    const float lapSide = lap % 2 == 0 ? 1.0f : -1.0f;
    // The start of a fork's route and the two points after it.
    for (size_t back = 0; back < 3 && back < i; ++back) {
      PassPoint* start = plan[i - back];
      PassPoint* fork = plan[i - back - 1];
      if (start->sectionInfoType != "start" || start->sectionInfoID != plan[i]->sectionInfoID) continue;
      auto links = m.GetLinkPassPointListInSectionEnd(fork);
      if (links.size() < 2) continue;
      for (const auto& other : links)
        if (other.get() != start)
          return Vector3::Dot(start->transform()->right(), start->position() - other->position()) > 0 ? 1.0f : -1.0f;
    }
    return lapSide;
  };
  auto offsetAt = [&](PassPoint* p, float side) { return p->transform()->right() * (side * kOff) + p->transform()->up() * 2.0f; };

  int courseOuts = 0;
  std::string firstCourseOut;
  std::vector<std::string> flownSections;
  Vector3 from = player->position();
  Vector3 fromOffset{};
  int lap = 0;
  for (size_t i = 0; i < plan.size() && manager->playerLaps < laps && !manager->isFreeMode; ++i) {
    PassPoint* to = plan[i];
    const Vector3 toOffset = offsetAt(to, sideAt(i, lap));
    if (i > 0 && plan[i - 1]->isWarpEntrance) {
      // The gate carried the player to the exit.
      from = to->position();
      fromOffset = Vector3{};
    }
    const float length = Vector3::Distance(from, to->position());
    const int steps = std::max(1, static_cast<int>(length / 0.5f));
    // Past the last point a little, to cross its plane.
    const int overshoot = i + 1 == plan.size() ? 10 : 0;
    for (int s = 1; s <= steps + overshoot; ++s) {
      const float t = static_cast<float>(s) / steps;
      const float k = std::min(t, 1.0f);
      player->SetPosition(from + (to->position() - from) * t + fromOffset * (1.0f - k) + toOffset * k);
      if (manager->isPlayerNoTargetPassPointMode) manager->SetTargetPassPointInNoTargetPassPointMode();
      else manager->UpdatePlayerMonitorPassPoint();
      if (move->isWarp) {
        // The flight model's warp: the player comes out at the new target.
        move->StopAllRoutines();
        player->SetPosition(manager->playerTargetPassPoint->position());
        move->isWarp = false;
        manager->EndWarp();
        break;
      }
      judge->RaceSceneUpdate();
      if (judge->isCourseOut || judge->isForcedRespawn) {
        if (courseOuts++ == 0)
          firstCourseOut = "off course on the way to " + to->passFindingInfoID + " (lap " + std::to_string(lap + 1) + ")";
        judge->isNowRespawning = false;
      }
    }
    if (manager->playerTargetPassPoint &&
        (flownSections.empty() || flownSections.back() != manager->playerTargetPassPoint->sectionInfoID))
      flownSections.push_back(manager->playerTargetPassPoint->sectionInfoID);
    if (to->IsGoalPassPoint) ++lap;
    from = to->position();
    fromOffset = toOffset;
  }
  EXPECT_EQ(courseOuts, 0) << firstCourseOut;
  if (tutorial) {
    EXPECT_TRUE(manager->isFreeMode) << "the free flight did not start";
  } else {
    EXPECT_EQ(manager->playerLaps, laps);
  }
  // The sections the race followed are the ones flown, forks included.
  std::vector<std::string> planned;
  for (PassPoint* p : plan)
    if (planned.empty() || planned.back() != p->sectionInfoID) planned.push_back(p->sectionInfoID);
  if (!tutorial) planned.push_back("a");  // after the last goal the target is the first point again
  if (tutorial && !flownSections.empty() && planned.size() > flownSections.size()) planned.resize(flownSections.size());
  EXPECT_EQ(flownSections, planned);
}

// The computer racers of each race stage fly its laps by the course graph alone, at their
// stage levels, in about the time their speed gives.
TEST_P(CourseFlightTest, TheComputerRacersCompleteTheLaps) {
  const std::string name = GetParam();
  if (CourseCheck::IsTutorialScene(name) || CourseCheck::IsHuntScene(name)) GTEST_SKIP() << "no computer racers";
  auto child = engine::EnumParse<SC_SceneType>(name);
  ASSERT_TRUE(child);
  LoadStage(*child, name);
  ASSERT_FALSE(HasFatalFailure());
  engine::Task<> init = manager->SceneInit();
  ASSERT_TRUE(init.IsDone());
  ASSERT_FALSE(manager->CurrentRaceNPCList.empty());
  const float lap = manager->passPointManager->GetTotalDistanceOfThisCourse();
  const int laps = manager->totalLapNum;
  const float dt = 1.0f / 72.0f;
  engine::Time::state().delta = dt;
  for (auto& cpu : manager->CurrentRaceNPCList) {
    cpu->isMove = true;
    cpu->isRaceEnd = true;  // no items or attacks: only the flying is measured
  }
  std::vector<float> finish(manager->CurrentRaceNPCList.size(), 0.0f);
  float t = 0.0f;
  const float limit = laps * lap / 20.0f;  // slower than any level flies
  while (t < limit) {
    t += dt;
    bool all = true;
    for (size_t i = 0; i < manager->CurrentRaceNPCList.size(); ++i) {
      SingleRaceCPU* cpu = manager->CurrentRaceNPCList[i].get();
      cpu->RaceSceneUpdate();
      if (cpu->isGoal && finish[i] == 0.0f) finish[i] = t;
      all = all && finish[i] > 0.0f;
    }
    if (all) break;
  }
  for (size_t i = 0; i < finish.size(); ++i) {
    SingleRaceCPU* cpu = manager->CurrentRaceNPCList[i].get();
    ASSERT_GT(finish[i], 0.0f) << "racer " << cpu->npcID << " finished " << cpu->laps << " laps";
    // Turns and the jitter of the aim spots cost a racer some of its top speed, not most.
    const float ideal = laps * lap / cpu->moveSpeedMaxListEveryGameLevelArray[static_cast<size_t>(cpu->cpuLevel - 1)];
    EXPECT_LT(finish[i], ideal * 1.25f) << "racer " << cpu->npcID;
    RecordProperty("racer" + std::to_string(cpu->npcID) + "_lap_seconds", std::to_string(finish[i] / laps));
  }
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseFlightTest, ::testing::ValuesIn(CourseCheck::CourseSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
