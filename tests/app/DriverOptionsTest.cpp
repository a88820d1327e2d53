// The driver's options on the command line: plans, the campaign, talk choices, and what an
// input timeline may still do beside a driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Files.h"
#include "tests/app/CommandLineFixture.h"

namespace {

using DriverOptionsTest = app_test::CommandLineFixture;

// Checks how driver options are parsed and how they mix with an input timeline, without running
// the game. The first test hands bad combinations to CheckArgs and compares the reason given; the
// second takes good ones through ParseArguments and then Check, which turns the options into a
// plan with its timeline loaded. Timeline files are written to the fixture's data folder first,
// since their contents decide the outcome.
TEST_F(DriverOptionsTest, RefusedDriverOptionsSayWhy) {
  const std::string hands = (dataDir / "hands.txt").string();
  ASSERT_TRUE(engine::Files::WriteAll(hands, "0 mount on\n1.5 press right trigger\n"));
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--plan", "p.txt", "--campaign"}, "--plan and --campaign are two plans; give one"},
      {{"--plan"}, "--plan needs a value"},
      {{"--choices", "1,0"}, "--choices answers talks for the driver; give --plan, --campaign or --autopilot too"},
      {{"--autopilot", "--choices", "1,,0"}, "bad --choices value \"1,,0\""},
      {{"--autopilot", "--choices", "-1"}, "bad --choices value \"-1\""},
      {{"--autopilot", "--choices", "1,"}, "bad --choices value \"1,\""},
      {{"--autopilot", "--choices", "first"}, "bad --choices value \"first\""},
      {{"--autopilot", "--choices", "100"}, "bad --choices value \"100\""},
      {{"--campaign", "--input", hands},
       "hands.txt:2: beside the driver a timeline may only mount, focus, recentre and use the keyboard and mouse; "
       "the driver holds the head and the controllers"},
      {{"--autopilot", "--input", hands}, "hands.txt:2: beside the driver"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CheckArgs(c.args, error)) << testing::PrintToString(c.args);
    // A reason only has to occur somewhere in the error, which lets the last row give just its
    // beginning.
    EXPECT_NE(error.find(c.reason), std::string::npos) << testing::PrintToString(c.args) << " gives: " << error;
  }
}

TEST_F(DriverOptionsTest, APlanTakesChoicesAndAHeadsetTimelineBesideIt) {
  const std::string headset = (dataDir / "headset.txt").string();
  // Only head and controller events are barred, so these six lines pass; the tap counts twice,
  // which makes seven events.
  ASSERT_TRUE(engine::Files::WriteAll(headset, "2 mount off\n3 mount on\n4 focus off\n5 recenter\n6 tap key F5\n7 mouse right press\n"));
  std::string error;
  auto options = app::ParseArguments({"--plan", "p.txt", "--choices", "1,0,12", "--input", headset}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->choices, (std::vector<int>{1, 0, 12}));
  EXPECT_TRUE(app::Driven(*options));
  EXPECT_FALSE(options->secondsGiven);
  auto plan = app::Check(*options, error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->timeline->events().size(), 7u);  // a tap is a press and its release
  // Without a driver the timeline drives everything, as before.
  options = app::ParseArguments({"--input", (dataDir / "headset.txt").string(), "--seconds", "3"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_FALSE(app::Driven(*options));
  EXPECT_TRUE(options->secondsGiven);
}

}  // namespace
