// The course-out radii of the master scene agree with every shipped course: flying straight
// from one pass point to the next keeps the player on course, and the point just passed is
// never "far along the axis" of the next target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/types/SceneTypes.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "race/course/PassPoint.h"
#include "race/course/PassPointManager.h"
#include "race/courseout/CourseOutManager.h"
#include "support/EngineFixture.h"
#include "tests/race/course/ShippedMaps.h"

namespace {

using CourseSpacingTest = testing_support::EngineFixture;

TEST_F(CourseSpacingTest, EveryCourseKeepsItsPassPointsWithinTheCourseOutRadii) {
  const engine::Prefab* prefab = engine::Prefab::Load("templates/race/PF_CourseOutManager");
  ASSERT_NE(prefab, nullptr);
  auto* judge = engine::Instantiate(*prefab)->GetComponent<CourseOutManager>();
  ASSERT_NE(judge, nullptr);
  const float alongLimit = std::sqrt(3.0f) * judge->forcedCourseOutRange;

  const std::vector<std::string> maps = race_test::ShippedMaps([](const std::string& name) {
    return name.rfind("SC_SinglePlayer_Map_", 0) == 0 || name == "SC_Tutorial_00_GamePlay";
  });
  if (maps.empty()) GTEST_SKIP() << "no course documents yet";

  for (const std::string& map : maps) {
    SCOPED_TRACE(map);
    engine::Scene* scene = engine::SceneManager::LoadScene(map);
    ASSERT_NE(scene, nullptr);
    auto* graph = engine::FindObjectOfType<PassPointManager>();
    ASSERT_NE(graph, nullptr);
    graph->InitInTutorial();  // links only
    int edges = 0;
    for (const auto& p : graph->allPassPointList) {
      if (!p || p->isWarpEntrance) continue;  // a warp is not judged
      for (size_t e = 0; e < p->edgesTo.size(); ++e) {
        const PassPoint* q = p->edgesTo[e].get();
        // Only the way forward: open links that bring the goal nearer.
        if (!q || (e < p->edgesCost.size() && p->edgesCost[e] >= PassPoint::kClosedEdgeCost)) continue;
        if (q->passFindingInfoDistanceToGoal >= p->passFindingInfoDistanceToGoal) continue;
        const engine::Vector3 local = q->transform()->InverseTransformPoint(p->transform()->position());
        const float across = std::sqrt(local.x * local.x + local.y * local.y);
        EXPECT_LT(across, judge->courseOutRange) << p->gameObject()->name() << " -> " << q->gameObject()->name();
        EXPECT_LT(std::abs(local.z), alongLimit) << p->gameObject()->name() << " -> " << q->gameObject()->name();
        ++edges;
      }
    }
    EXPECT_GT(edges, 0);
    engine::SceneManager::UnloadSceneAsync(scene);
    RunFrames(3);
  }
}

}  // namespace
