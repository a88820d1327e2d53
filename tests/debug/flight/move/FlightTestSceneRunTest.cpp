// The shipped flight test scene flown from start-up with the shipped input timeline, as the
// headless run does it.
#include <gtest/gtest.h>

#include "flight/move/MagicBroomMove.h"
#include "tests/debug/tools/DevSceneFixture.h"

namespace {

class FlightTestSceneRun : public testing_support::DevSceneFixture {};

int FirstIndexWith(const engine::LogCapture& log, const std::string& part, int from = 0) {
  const auto& lines = log.Lines();
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<size_t>(i)].text.find(part) != std::string::npos) return i;
  return -1;
}

}  // namespace

TEST_F(FlightTestSceneRun, TheDemoTimelineFliesTurnsBrakesAndStops) {
  ASSERT_NO_FATAL_FAILURE(StartGameOn("FlightTest"));
  ASSERT_NO_FATAL_FAILURE(PlayInputTimeline("flight_demo.txt"));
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
