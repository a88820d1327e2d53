// A development scene played from the game's start, as `broom --master-scene DevTestCourse
// --plan ...` does: the plan's first press comes while the scene flow's loading screen is still
// up. The scene's buttons drop presses until the screen has gone (nobody could see what they
// did), and the driver presses again until one is taken.
#include <gtest/gtest.h>

#include <string>

#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/PressReport.h"

namespace {

class DevScenePressPlayTest : public testing_support::PlanFixture {};

TEST_F(DevScenePressPlayTest, AButtonPressedBehindTheLoadingScreenIsPressedAgainOnceTheScreenHasGone) {
  StartAt({.masterScene = "DevTestCourse", .untilLoaded = false});
  ASSERT_TRUE(gm()->IsLoading);
  const auto run = Play("press name CurveButton\n", 60);
  ASSERT_TRUE(run.ok()) << run;

  // The button acted once, and only after the load had ended.
  auto first = [&](const std::string& text) {
    for (size_t i = 0; i < run.log.size(); ++i)
      if (run.log[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int loaded = first("MasterSceneLoad 終了");
  const int drawn = first("passPoint.name：");
  ASSERT_GE(loaded, 0) << testing::PrintToString(run.log);
  ASSERT_GE(drawn, 0) << testing::PrintToString(run.log);
  EXPECT_GT(drawn, loaded) << "the button acted behind the loading screen";
  int lines = 0;
  for (auto* l : engine::FindObjectsOfType<engine::LineRenderer>())
    if (l->gameObject()->name() == "Line") ++lines;
  EXPECT_EQ(lines, 2);

  // What the driver saw: presses dropped for the load, then the one taken.
  const engine::presses::Counts& presses = engine::presses::Read();
  EXPECT_GE(presses.ignored, 1);
  EXPECT_EQ(presses.why, "a scene is still loading");
  EXPECT_EQ(presses.taken, 1);
}

}  // namespace
