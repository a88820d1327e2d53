// The command line's checks: every argument is looked at before anything runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "support/EngineFixture.h"

namespace {

class CommandLineTest : public testing_support::EngineFixture {
 protected:
  std::optional<app::Plan> CheckArgs(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), {"--data-dir", dataDir.string()});
    auto options = app::ParseArguments(args, error);
    if (!options) return std::nullopt;
    return app::Check(*options, error);
  }
};

TEST_F(CommandLineTest, RefusedCommandLinesSayWhy) {
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "bad.txt", "0 head 0 1e39 0 0 0 0\n"));
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "-1"}, "bad --seconds value \"-1\""},
      {{"--language", "fr"}, "bad --language value \"fr\" (ja or en)"},
      {{"--headset-code", "9x"}, "bad --headset-code value \"9x\""},
      {{"--master-scene", ""}, "--master-scene needs a value, not an empty one"},
      {{"--child-scene", ""}, "--child-scene needs a value, not an empty one"},
      {{"--input", ""}, "--input needs a value, not an empty one"},
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
      {{"--master-scene", "IS_GameInstance"}, "\"IS_GameInstance\" is not a master scene"},
      {{"--master-scene", "None"}, "\"None\" is not a master scene"},
      {{"--master-scene", "SC_SinglePlayer_Map_01"}, "\"SC_SinglePlayer_Map_01\" is not a master scene"},
      {{"--master-scene", "MS_MultiPlayer_Gameplay_ja_JP"}, "the master scene \"MS_MultiPlayer_Gameplay_ja_JP\" has no scene document"},
      {{"--master-scene", "NoSuchScene"}, "no scene named \"NoSuchScene\""},
      {{"--master-scene", "../scenes/FlightTest"}, "no scene named \"../scenes/FlightTest\""},
      {{"--child-scene", "SC_SinglePlayer_Map_01"}, "--child-scene needs a --master-scene"},
      {{"--master-scene", "MS_TitleScreen_ja_JP", "--child-scene", "None"}, "no child scene named \"None\""},
      {{"--master-scene", "MS_TitleScreen_ja_JP", "--child-scene", "SC_Nothing"}, "no child scene named \"SC_Nothing\""},
      {{"--master-scene", "MS_TitleScreen_ja_JP", "--child-scene", "SC_FreeFlight_02_OrvyWorld"},
       "the child scene \"SC_FreeFlight_02_OrvyWorld\" has no scene document"},
      {{"--input", (dataDir / "missing.txt").string()}, "cannot read the input timeline (" },
      {{"--input", dataDir.string()}, "is a folder, not a file"},
      {{"--input", "/dev/zero"}, "is a device, not a file"},
      {{"--input", (dataDir / "bad.txt").string()}, "bad.txt:1: a position is too large: '1e39'"},
      {{"--master-scene", "\x1b[2J"}, "no scene named \"\\x1b[2J\""},
      {{"--jobs", "-1"}, "bad --jobs value \"-1\" (0 to 256)"},
      {{"--jobs", "2x"}, "bad --jobs value \"2x\""},
      {{"--jobs", "257"}, "bad --jobs value \"257\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CheckArgs(c.args, error)) << testing::PrintToString(c.args);
    EXPECT_NE(error.find(c.reason), std::string::npos) << testing::PrintToString(c.args) << " gives: " << error;
  }
}

TEST_F(CommandLineTest, AcceptedCommandLinesAreResolvedWhole) {
  std::string error;
  auto plan = CheckArgs({"--master-scene", "FlightTest", "--input",
                         (engine::Application::AssetsPath() / "input" / "flight_demo.txt").string()},
                        error);
  ASSERT_TRUE(plan) << error;
  EXPECT_TRUE(plan->dataDir.is_absolute());
  ASSERT_TRUE(plan->master);
  EXPECT_EQ(plan->buildList.at(static_cast<size_t>(engine::ToInt(*plan->master))), "FlightTest");
  EXPECT_FALSE(plan->child);
  ASSERT_TRUE(plan->timeline);
  EXPECT_FALSE(plan->timeline->events().empty());
  EXPECT_TRUE(plan->warnings.empty());

  plan = CheckArgs({"--master-scene", "MS_TitleScreen_ja_JP", "--headset-code", "1234"}, error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->master, ISMS_SceneType::MS_TitleScreen_ja_JP);
  EXPECT_EQ(plan->buildList.size(), SceneBuildList().size()) << "a game scene adds nothing to the list";
  ASSERT_EQ(plan->warnings.size(), 1u);
  EXPECT_NE(plan->warnings[0].find("headset code 1234 is not one the game knows"), std::string::npos);
  EXPECT_NE(plan->warnings[0].find("the controllers will not be read"), std::string::npos);

  for (int jobs : {0, 3}) {
    auto options = app::ParseArguments({"--jobs", std::to_string(jobs)}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->jobs, jobs);
  }
  EXPECT_FALSE(app::ParseArguments({}, error)->jobs) << "without --jobs the job system picks its own count";

  for (int code : {8, 9, 4098, 4101}) {
    plan = CheckArgs({"--headset-code", std::to_string(code)}, error);
    ASSERT_TRUE(plan) << error;
    EXPECT_TRUE(plan->warnings.empty()) << code;
  }
}

TEST_F(CommandLineTest, TheDefaultDataFolderComesFromTheEnvironmentOrIsRefused) {
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  std::string error;
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(app::DefaultDataDir(error), std::filesystem::path("/xdg/broom"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(app::DefaultDataDir(error), std::filesystem::path("/home/player/.local/share/broom"));
  ::unsetenv("HOME");
  EXPECT_FALSE(app::DefaultDataDir(error));
  EXPECT_NE(error.find("give one with --data-dir"), std::string::npos) << error;
  auto options = app::ParseArguments({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(app::Check(*options, error));
  for (const Saved& s : saved) {
    if (s.value) ::setenv(s.name.c_str(), s.value->c_str(), 1);
    else ::unsetenv(s.name.c_str());
  }
}

}  // namespace
