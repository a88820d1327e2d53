// The shipped timed hunt scene played from start-up with the shipped input timeline, as the
// headless run does it.
#include <gtest/gtest.h>

#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "engine/Find.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {

class TimedHuntDemo : public testing_support::DevSceneFixture {};

}  // namespace

TEST_F(TimedHuntDemo, TheDemoTimelineHuntsForSixtySecondsAndShowsTheResult) {
  ASSERT_NO_FATAL_FAILURE(StartGameOn("MS_TimedHunt"));
  ASSERT_NO_FATAL_FAILURE(PlayInputTimeline("timed_hunt_demo.txt"));
  ASSERT_TRUE(RunUntil([&] { return log.Contains("DebugPanel: START!"); }, 72 * 20));
  const int start = log.IndexOf("DebugPanel: START!");
  RunSeconds(59.9);
  EXPECT_EQ(log.IndexOf("DebugPanel: END!", start), -1);
  RunSeconds(0.2);
  const int end = log.IndexOf("DebugPanel: END!", start);
  ASSERT_GT(end, start);

  auto* hunt = engine::FindObjectOfType<SinglePlayHuntManager>();
  ASSERT_NE(hunt, nullptr);
  // The swings and the trigger shot ghosts of both kinds.
  EXPECT_GT(hunt->numOfKillForNormalGhost, 0);
  EXPECT_GT(hunt->numOfKillForSeekerGhost, 0);
  EXPECT_EQ(hunt->score, 100 * hunt->numOfKillForNormalGhost + 200 * hunt->numOfKillForSeekerGhost);
  EXPECT_EQ(hunt->PanelText(), "END!\n得点：" + std::to_string(hunt->score) + "\nノーマルを倒した数：" +
                                   std::to_string(hunt->numOfKillForNormalGhost) + "\nシーカーを倒した数：" +
                                   std::to_string(hunt->numOfKillForSeekerGhost) + "\n");
}
