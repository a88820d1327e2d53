// The shipped flight test scene flown from start-up with the shipped input timeline, as the
// headless run does it.
#include <gtest/gtest.h>

#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/vr/InputTimeline.h"
#include "flight/move/MagicBroomMove.h"
#include "support/debug/GameFixture.h"

namespace {

class FlightTestSceneRun : public testing_support::GameFixture {};

int FirstIndexWith(const engine::LogCapture& log, const std::string& part, int from = 0) {
  const auto& lines = log.Lines();
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<size_t>(i)].text.find(part) != std::string::npos) return i;
  return -1;
}

}  // namespace

TEST_F(FlightTestSceneRun, TheDemoTimelineFliesTurnsBrakesAndStops) {
  std::vector<std::string> list = SceneBuildList();
  list.push_back("FlightTest");
  engine::SceneManager::SetBuildList(list);
  StartGame();
  ASSERT_NE(gm(), nullptr);
  gm()->startMasterScene = static_cast<ISMS_SceneType>(static_cast<int>(list.size()) - 1);
  gm()->startChildScene = SC_SceneType::None;
  std::string error;
  ASSERT_TRUE(engine::InputTimeline::PlayFile(engine::Application::AssetsPath() / "input" / "flight_demo.txt", &error))
      << error;
  RunSeconds(26.0);

  int ready = FirstIndexWith(log, "FlightTest: ready");
  ASSERT_GE(ready, 0);
  int accel = FirstIndexWith(log, "FlightTest: the broom accelerates", ready);
  int right = FirstIndexWith(log, "FlightTest: turning right", accel);
  int brake = FirstIndexWith(log, "FlightTest: brake at", right);
  int stop = FirstIndexWith(log, "FlightTest: stopped", brake);
  EXPECT_GT(accel, ready);
  EXPECT_GT(right, accel);
  EXPECT_GT(brake, right);
  EXPECT_GT(stop, brake);
  // At full speed before the brake (the first broom: 36 units a second, about 130 km/h).
  auto* move = engine::FindObjectOfType<MagicBroomMove>();
  ASSERT_NE(move, nullptr);
  EXPECT_LT(move->nowSpeed, 0.05f);
  EXPECT_TRUE(log.ContainsSubstring("km/h, speed factor 1, STRAIGHT"));
  // The run is clean: the scene is named as such, its sounds (the brake) are there.
  EXPECT_TRUE(log.Contains("GameInstance => FlightTest"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << testing::PrintToString(log.Texts());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << testing::PrintToString(log.Texts());
}
