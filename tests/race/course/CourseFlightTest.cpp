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
  // rings): 8 m to the right on odd laps, to the left on even ones, and 2 m high.
  int courseOuts = 0;
  std::string firstCourseOut;
  std::vector<std::string> flownSections;
  Vector3 from = player->position();
  int lap = 0;
  for (size_t i = 0; i < plan.size() && manager->playerLaps < laps && !manager->isFreeMode; ++i) {
    PassPoint* to = plan[i];
    if (i > 0 && plan[i - 1]->isWarpEntrance) from = to->position();  // the gate carried the player here
    const float side = (lap % 2 == 0 ? 1.0f : -1.0f) * 8.0f;
    const Vector3 offset = to->transform()->right() * side + to->transform()->up() * 8.0f;
    const float length = Vector3::Distance(from, to->position());
    const int steps = std::max(1, static_cast<int>(length / 0.5f));
    // Past the last point a little, to cross its plane.
    const int overshoot = i + 1 == plan.size() ? 10 : 0;
    for (int s = 1; s <= steps + overshoot; ++s) {
      const float t = static_cast<float>(s) / steps;
      player->SetPosition(from + (to->position() - from) * t + offset * std::min(1.0f, t * 4.0f));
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

INSTANTIATE_TEST_SUITE_P(Courses, CourseFlightTest, ::testing::ValuesIn(CourseCheck::CourseSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
