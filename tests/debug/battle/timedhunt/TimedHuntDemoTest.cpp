// The shipped timed hunt scene played from start-up with the shipped input timeline, as the
// headless run does it.
#include <gtest/gtest.h>

#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/SceneManager.h"
#include "engine/vr/InputTimeline.h"
#include "support/debug/GameFixture.h"

namespace {

class TimedHuntDemo : public testing_support::GameFixture {};

}  // namespace

TEST_F(TimedHuntDemo, TheDemoTimelineHuntsForSixtySecondsAndShowsTheResult) {
  std::vector<std::string> list = SceneBuildList();
  list.push_back("MS_TimedHunt");
  engine::SceneManager::SetBuildList(list);
  StartGame();
  ASSERT_NE(gm(), nullptr);
  gm()->startMasterScene = static_cast<ISMS_SceneType>(static_cast<int>(list.size()) - 1);
  gm()->startChildScene = SC_SceneType::None;
  std::string error;
  ASSERT_TRUE(engine::InputTimeline::PlayFile(
      engine::Application::AssetsPath() / "input" / "timed_hunt_demo.txt", &error))
      << error;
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
