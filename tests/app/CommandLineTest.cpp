// The command line's checks: every argument is looked at before anything runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/SceneManager.h"
#include "tests/app/CommandLineFixture.h"

namespace {

using CommandLineTest = app_test::CommandLineFixture;

// A refusal may come from either half of CheckArgs, the parsing or the check that follows, and a
// row does not say which. A command line that got as far as a plan would fail here.
TEST_F(CommandLineTest, RefusedCommandLinesSayWhy) {
  // 1e39 is a well-formed decimal but lies above the largest float, about 3.4e38, so the row that
  // reads this file expects "too large" and not a complaint about the number's form. The file has
  // one line, hence the "bad.txt:1" in that row. It must exist before the loop, since the timeline
  // is read during the check.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "bad.txt", "0 head 0 1e39 0 0 0 0\n"));
  struct Case {
    // These follow the fixture's own --data-dir pair. The row with an empty --data-dir therefore
    // gives the option twice, and the empty value is refused although a usable folder stands in
    // front of it.
    std::vector<std::string> args;
    // A fragment looked for anywhere in the message, so a row may stop before the part that lists
    // the allowed values, and rewording the tail of a message breaks just the rows that quote it.
    const char* reason;
  };
  // Several --seconds rows (inf, nan, 0x10, 1e3, +5, a leading blank) are forms strtod would take,
  // so a parser built on it alone would let them through. Numeric limits are tried just outside:
  // 86401 seconds, 257 jobs, ports 0 and 65536. The escape-byte row expects the byte spelled out
  // as \x1b, so the message cannot drive the terminal. The two --xr rows put the clashing option
  // once after and once before it, so the order must not matter.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option \"--frobnicate\""},
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "-1"}, "bad --seconds value \"-1\""},
      {{"--seconds", "inf"}, "bad --seconds value \"inf\" (a decimal number of seconds"},
      {{"--seconds", "nan"}, "bad --seconds value \"nan\""},
      {{"--seconds", "0x10"}, "bad --seconds value \"0x10\""},
      {{"--seconds", "1e3"}, "bad --seconds value \"1e3\""},
      {{"--seconds", "+5"}, "bad --seconds value \"+5\""},
      {{"--seconds", " 5"}, "bad --seconds value \" 5\""},
      {{"--seconds", "1.2.3"}, "bad --seconds value \"1.2.3\""},
      {{"--seconds", "."}, "bad --seconds value \".\""},
      {{"--seconds", "86401"}, "bad --seconds value \"86401\""},
      {{"--language", "fr"}, "bad --language value \"fr\" (ja or en)"},
      {{"--headset-code", "9x"}, "bad --headset-code value \"9x\""},
      {{"--master-scene", ""}, "--master-scene needs a value, not an empty one"},
      {{"--child-scene", ""}, "--child-scene needs a value, not an empty one"},
      {{"--input", ""}, "--input needs a value, not an empty one"},
      {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
      {{"--master-scene", "IS_GameInstance"}, "\"IS_GameInstance\" is not a master scene"},
      {{"--master-scene", "None"}, "\"None\" is not a master scene"},
      {{"--master-scene", "SC_SinglePlayer_Map_01"}, "\"SC_SinglePlayer_Map_01\" is not a master scene"},
      {{"--master-scene", "NoSuchScene"}, "no scene named \"NoSuchScene\""},
      {{"--master-scene", "../scenes/FlightTest"}, "no scene named \"../scenes/FlightTest\""},
      {{"--child-scene", "SC_SinglePlayer_Map_01"}, "--child-scene needs a --master-scene"},
      {{"--master-scene", "MS_TitleScreen_ja_JP", "--child-scene", "None"}, "no child scene named \"None\""},
      {{"--master-scene", "MS_TitleScreen_en_US", "--child-scene", "SC_SinglePlayer_Map_01"},
       "the master scene \"MS_TitleScreen_en_US\" takes no child scene"},
      {{"--master-scene", "MS_SinglePlayer_Gameplay_en_US"},
       "the master scene \"MS_SinglePlayer_Gameplay_en_US\" needs a --child-scene (SC_SinglePlayer_Map_*, "
       "SC_Tutorial_00_GamePlay)"},
      {{"--master-scene", "MS_SinglePlayer_Gameplay_ja_JP", "--child-scene", "SC_Episode_01_GoScene"},
       "does not take \"SC_Episode_01_GoScene\" (it takes SC_SinglePlayer_Map_*, SC_Tutorial_00_GamePlay)"},
      {{"--master-scene", "FlightTest", "--child-scene", "SC_SinglePlayer_Map_02"},
       "the master scene \"FlightTest\" takes no child scene"},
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
      {{"--online-server", "127.0.0.1"}, "bad --online-server value \"127.0.0.1\" (HOST:PORT, the port 1 to 65535)"},
      {{"--online-server", ":4000"}, "bad --online-server value \":4000\""},
      {{"--online-server", "127.0.0.1:0"}, "bad --online-server value \"127.0.0.1:0\""},
      {{"--online-server", "127.0.0.1:65536"}, "bad --online-server value \"127.0.0.1:65536\""},
      {{"--online-server", "127.0.0.1:80x"}, "bad --online-server value \"127.0.0.1:80x\""},
      {{"--online-server", "a b:80"}, "bad --online-server value \"a b:80\""},
      {{"--capture-every", "5"}, "--capture-every needs --capture DIR"},
      {{"--capture", "shots", "--capture-every", "0"}, "bad --capture-every value \"0\" (a decimal number of seconds above 0)"},
      {{"--capture", "shots", "--capture-every", "-2"}, "bad --capture-every value \"-2\""},
      {{"--capture", ""}, "--capture needs a value, not an empty one"},
      {{"--side-by-side"}, "--side-by-side needs --window or --capture"},
      {{"--xr", "--autopilot"}, "--xr plays on a headset; --autopilot, --plan, --campaign and --input play the simulated one: give one"},
      {{"--input", "inputs.txt", "--xr"}, "--xr plays on a headset; --autopilot, --plan, --campaign and --input play the simulated one"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier row cannot satisfy the search
    // for this row's reason.
    std::string error;
    EXPECT_FALSE(CheckArgs(c.args, error)) << testing::PrintToString(c.args);
    EXPECT_NE(error.find(c.reason), std::string::npos) << testing::PrintToString(c.args) << " gives: " << error;
  }
}

// Stops after parsing, so no plan is made. The server stays one HOST:PORT string in the options
// and is not split there.
TEST_F(CommandLineTest, TheOnlineServerAndRealTimeAreTakenAsGiven) {
  std::string error;
  auto options = app::ParseArguments({"--online-server", "127.0.0.1:4242", "--realtime"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->onlineServer, "127.0.0.1:4242");
  EXPECT_TRUE(options->realtime);
}

// Fills in the options by hand and goes straight to the check, without the parser or the fixture's
// data folder argument.
TEST_F(CommandLineTest, TheNetworkEntryBringsTheNetworkTestSceneIntoTheBuildList) {
  app::Options options;
  options.masterScene = "NetworkTestEntry";
  std::string error;
  auto plan = app::Check(options, error);
  ASSERT_TRUE(plan) << error;
  // Guards the index below: size() is unsigned, so size() - 2 on a shorter list would wrap round
  // to a huge number.
  ASSERT_GE(plan->buildList.size(), 2u);
  // The entry scene and the scene it leads to must be the last two, in this order. With a list of
  // 40, the entry would be at 38 and NetworkTest at 39.
  EXPECT_EQ(plan->buildList[plan->buildList.size() - 2], "NetworkTestEntry");
  EXPECT_EQ(plan->buildList.back(), "NetworkTest");
  // A master scene's integer value is its position in the build list, so the plan has to name the
  // place the entry was given, second from the end.
  EXPECT_EQ(engine::ToInt(*plan->master), static_cast<int>(plan->buildList.size()) - 2);
}

// The check accepts all three folders and carries the path through unchanged; it is
// PrepareCaptureFolder that touches the disk and may refuse. The first row has two missing levels,
// shots and run1, so parents are made as well. The third row runs through a plain file, where no
// folder can be made.
TEST_F(CommandLineTest, ACaptureFolderIsMadeOrTheRunIsRefusedBeforeItStarts) {
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "taken", "a file"));
  struct Case {
    std::filesystem::path folder;
    const char* reason;  // nullptr: accepted and made
  } cases[] = {
      {dataDir / "shots" / "run1", nullptr},
      {dataDir / "taken", "cannot be made: it is not a folder"},
      {dataDir / "taken" / "shots", "cannot be made"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto plan = CheckArgs({"--capture", c.folder.string()}, error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->captureDir, c.folder);
    const bool made = app::PrepareCaptureFolder(*plan, error);
    EXPECT_EQ(made, c.reason == nullptr) << c.folder;
    // The else on the next line belongs to this if, because the gtest macro expands to an if that
    // already has its own else. Braces would be needed if the macro were replaced by a plain if
    // without one.
    if (c.reason) EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    else EXPECT_TRUE(std::filesystem::is_directory(c.folder));
  }
}

// The accepted edge of the rules refused above: digits may be missing on one side of the point
// (".25", "200."), though a lone "." is refused, and 86400 is the largest value taken, with 86401
// already too much.
TEST_F(CommandLineTest, SecondsAreDecimalNumbers) {
  // The temporary vector lives until the loop ends, since the range-for binds it to a reference,
  // so the structured binding may refer into it.
  for (const auto& [text, value] : std::vector<std::pair<std::string, double>>{
           {"12", 12}, {"0", 0}, {"0.5", 0.5}, {".25", 0.25}, {"200.", 200}, {"86400", 86400}}) {
    std::string error;
    auto options = app::ParseArguments({"--seconds", text}, error);
    ASSERT_TRUE(options) << text << ": " << error;
    EXPECT_DOUBLE_EQ(options->seconds, value) << text;
  }
}

// First the shipped scenes through the whole command line, then CheckScenePair alone on two
// documents written here, so the rules for declared children are tested apart from the game's own
// data.
TEST_F(CommandLineTest, AStagePairIsCheckedAgainstWhatTheMasterSceneDeclares) {
  std::string error;
  auto plan = CheckArgs({"--master-scene", "MS_SinglePlayer_Gameplay_en_US", "--child-scene", "SC_SinglePlayer_Map_04_Hunt"}, error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->child, SC_SceneType::SC_SinglePlayer_Map_04_Hunt);
  EXPECT_TRUE(CheckArgs({"--master-scene", "MS_TitleScreen_ja_JP"}, error)) << error;

  // A test scene document declares its own children, exact or by prefix.
  const std::filesystem::path scenes = dataDir / "scenes";
  // Nothing marks a child as required, so an empty child name is accepted. A trailing * makes a
  // prefix: "SC_SinglePlayer_Map_1*" takes SC_SinglePlayer_Map_13 but not SC_SinglePlayer_Map_03,
  // whose digit after "Map_" is 0.
  ASSERT_TRUE(engine::Files::WriteAll(scenes / "PairMaster.json",
                                      R"({"childScenes": {"accepts": ["SC_Tutorial_00_GamePlay", "SC_SinglePlayer_Map_1*"]},
                                          "objects": []})"));
  // "required" holds a string here, a form that must be reported and not quietly read as yes or
  // no.
  ASSERT_TRUE(engine::Files::WriteAll(scenes / "BrokenPairs.json", R"({"childScenes": {"required": "yes"}, "objects": []})"));
  // Has to come before the pair checks, which find PairMaster and BrokenPairs by their file names
  // without the .json ending.
  engine::SceneManager::AddSceneFolder(scenes);
  EXPECT_TRUE(app::CheckScenePair("PairMaster", "", error)) << "no child is needed: " << error;
  EXPECT_TRUE(app::CheckScenePair("PairMaster", "SC_Tutorial_00_GamePlay", error)) << error;
  EXPECT_TRUE(app::CheckScenePair("PairMaster", "SC_SinglePlayer_Map_13", error)) << error;
  EXPECT_FALSE(app::CheckScenePair("PairMaster", "SC_SinglePlayer_Map_03", error));
  // The message repeats the declared patterns in the document's order, star included, and does not
  // expand them into scene names.
  EXPECT_NE(error.find("(it takes SC_Tutorial_00_GamePlay, SC_SinglePlayer_Map_1*)"), std::string::npos) << error;
  EXPECT_FALSE(app::CheckScenePair("BrokenPairs", "", error));
  EXPECT_NE(error.find("declares its child scenes in a form the game does not know"), std::string::npos) << error;
}

TEST_F(CommandLineTest, ADataFolderThatCannotHoldASaveIsRefusedAndNothingIsMade) {
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "plainfile", "x"));
  ASSERT_EQ(::mkfifo((dataDir / "fifo-save").c_str(), 0644), 0);
  std::filesystem::create_directories(dataDir / "taken");
  // Opening a FIFO can block until something opens its other end. The kind of file therefore has
  // to be looked at before a trial write, or this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((dataDir / "taken" / "data.bin").c_str(), 0644), 0);
  std::filesystem::create_directories(dataDir / "linked");
  // The link's target decides, not the link itself: the expected message speaks of a link to a
  // device.
  std::filesystem::create_symlink("/dev/zero", dataDir / "linked" / "data.bin");
  struct Case {
    std::filesystem::path dir;
    const char* says;
  };
  // The rows cover a path that is no folder, one that runs through a file, places where the system
  // allows no new entries, and a save file of the wrong kind. "no/such/parent" is refused because
  // a folder named on the command line is made one level deep at most. The 300-character name
  // exceeds the 255 bytes that common Linux file systems allow for one name.
  const Case cases[] = {
      {dataDir / "plainfile", "is not a folder"},
      {dataDir / "plainfile" / "below", "is not a folder"},
      {"/dev/null", "is not a folder"},
      {"/proc/broom-data", "cannot be made"},
      {"/proc", "cannot hold a save"},
      {dataDir / "no" / "such" / "parent", "its parent"},
      {dataDir / std::string(300, 'd'), "has a name too long"},
      {dataDir / "taken", "data.bin\" is a FIFO, not a save"},
      {dataDir / "linked", "data.bin\" is a link to a device, not a save"},
  };
  // Counts the entries at every depth, with {} as the end iterator. It is taken after the setup
  // above, so the later comparison shows only what the refused folders left behind. Links to
  // folders are not followed by default.
  const auto before = std::distance(std::filesystem::recursive_directory_iterator(dataDir), {});
  for (const Case& c : cases) {
    std::string error;
    auto plan = CheckArgs({"--data-dir", c.dir.string()}, error);
    // The plan is still made for a folder that cannot be used; the refusal belongs to
    // PrepareDataFolder. The row's --data-dir comes after the fixture's own, and the later one
    // counts.
    ASSERT_TRUE(plan) << c.dir << ": " << error;
    EXPECT_FALSE(app::PrepareDataFolder(*plan, error)) << c.dir;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.dir << " gives: " << error;
  }
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dataDir), {}), before) << "nothing was made";

  // A missing data folder is made; under the default folder its parents are made too.
  std::string error;
  auto plan = CheckArgs({"--data-dir", (dataDir / "fresh").string()}, error);
  ASSERT_TRUE(plan) << error;
  EXPECT_TRUE(app::PrepareDataFolder(*plan, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(dataDir / "fresh"));
  EXPECT_TRUE(std::filesystem::is_empty(dataDir / "fresh")) << "the trial write leaves nothing";
  // Two parents are missing here, as in the refused "no/such/parent" row; the flag set next is
  // what makes the difference. Changing the plan directly keeps this step independent of the
  // environment variables that choose the default folder.
  plan->dataDir = dataDir / "xdg" / "deep" / "broom";
  plan->defaultDataDir = true;
  EXPECT_TRUE(app::PrepareDataFolder(*plan, error)) << error;
  EXPECT_TRUE(std::filesystem::is_directory(plan->dataDir));
}

TEST_F(CommandLineTest, AcceptedCommandLinesAreResolvedWhole) {
  std::string error;
  auto plan = CheckArgs({"--master-scene", "FlightTest", "--input",
                         (engine::Application::AssetsPath() / "input" / "flight_demo.txt").string()},
                        error);
  ASSERT_TRUE(plan) << error;
  EXPECT_TRUE(plan->dataDir.is_absolute());
  ASSERT_TRUE(plan->master);
  // Shows that the master value is an index into this plan's own list, which matters for
  // FlightTest because it is not one of the game's fixed scenes.
  EXPECT_EQ(plan->buildList.at(static_cast<size_t>(engine::ToInt(*plan->master))), "FlightTest");
  EXPECT_FALSE(plan->child);
  ASSERT_TRUE(plan->timeline);
  EXPECT_FALSE(plan->timeline->events().empty());
  EXPECT_TRUE(plan->warnings.empty());

  // A well-formed but unknown headset code gives a plan with a warning, whereas the malformed "9x"
  // in the first test is refused.
  plan = CheckArgs({"--master-scene", "MS_TitleScreen_ja_JP", "--headset-code", "1234"}, error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->master, ISMS_SceneType::MS_TitleScreen_ja_JP);
  EXPECT_EQ(plan->buildList.size(), SceneBuildList().size()) << "a game scene adds nothing to the list";
  // An ASSERT, because the lines below index the first warning and must not run on an empty list.
  ASSERT_EQ(plan->warnings.size(), 1u);
  EXPECT_NE(plan->warnings[0].find("headset code 1234 is not one the game knows"), std::string::npos);
  EXPECT_NE(plan->warnings[0].find("the controllers will not be read"), std::string::npos);

  // 0 is a real setting and must stay distinct from no setting: with "--jobs 0" the option holds
  // 0, while without --jobs it holds nothing.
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

// Tries the sources in order of preference: an absolute XDG_DATA_HOME, then HOME, then refusal.
// Each step changes the variables left by the step before, so the order of the lines matters.
TEST_F(CommandLineTest, TheDefaultDataFolderComesFromTheEnvironmentOrIsRefused) {
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  // The environment belongs to the whole process, so later tests would see these changes. Values
  // are copied into strings because a pointer from getenv may no longer hold once setenv or
  // unsetenv runs. An empty optional marks a variable that was not set, as opposed to one set to
  // nothing.
  std::vector<Saved> saved;
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  std::string error;
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(app::DefaultDataDir(error), std::filesystem::path("/xdg/broom"));
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(app::DefaultDataDir(error), std::filesystem::path("/home/player/.local/share/broom")) << "a relative one is ignored";
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(app::DefaultDataDir(error), std::filesystem::path("/home/player/.local/share/broom"));
  ::unsetenv("HOME");
  EXPECT_FALSE(app::DefaultDataDir(error));
  EXPECT_NE(error.find("give one with --data-dir"), std::string::npos) << error;
  // Parsing an empty command line succeeds even now, since it does not need the data folder; it is
  // the check that looks for the default and fails.
  auto options = app::ParseArguments({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(app::Check(*options, error));
  for (const Saved& s : saved) {
    // A variable that was unset before is removed again, not set to an empty string, which
    // programs may treat differently.
    if (s.value) ::setenv(s.name.c_str(), s.value->c_str(), 1);
    else ::unsetenv(s.name.c_str());
  }
}

}  // namespace

// Every pair of scenes the game itself changes into is one the command line accepts too.
TEST_F(CommandLineTest, TheStagesTalksAndRoomTakeTheChildScenesTheGameLoadsIntoThem) {
  std::string error;
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"MS_SinglePlayer_Gameplay_ja_JP", "SC_Tutorial_00_GamePlay"},
      {"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_20"},
      {"MS_Adventure_ja_JP", "SC_Tutorial_00_GoScene"},
      {"MS_Adventure_en_US", "SC_Tutorial_00_ReturnScene"},
      {"MS_MyRoom_ja_JP", "SC_MyRoom_LIGHTING_01_Morning"},
      {"MS_MyRoom_en_US", "SC_MyRoom_LIGHTING_04_Night"},
  };
  // Reused for each name. The longest, such as "SC_Episode_21_ReturnScene", has 25 characters, and
  // pushing it into the list copies it into a string before the buffer is written again.
  char name[64];
  // Adds return scenes for 1 to 21 without 13, which makes 20, and go scenes for 1 to 12 and 14,
  // which makes 13. The return scene is pushed before the test for 14, so episodes 15 to 21 still
  // get theirs.
  for (int ep = 1; ep <= 21; ++ep) {
    if (ep == 13) continue;
    std::snprintf(name, sizeof name, "SC_Episode_%02d_ReturnScene", ep);
    pairs.push_back({"MS_Adventure_ja_JP", name});
    if (ep > 14) continue;
    std::snprintf(name, sizeof name, "SC_Episode_%02d_GoScene", ep);
    pairs.push_back({"MS_Adventure_en_US", name});
  }
  for (int lesson = 0; lesson <= 4; ++lesson) {
    std::snprintf(name, sizeof name, "SC_Tutorial_%02d", lesson);
    // Alternates the language, so lessons 0, 2 and 4 are tried in the Japanese master scene and 1
    // and 3 in the English one; not each lesson is tried in both.
    pairs.push_back({lesson % 2 ? "MS_Tutorial_en_US" : "MS_Tutorial_ja_JP", name});
  }
  for (const auto& [master, child] : pairs) EXPECT_TRUE(app::CheckScenePair(master, child, error)) << error;
  // The refusals matter as much as the 44 accepted pairs above: they show that the masters tell
  // child scenes apart and do not simply accept whatever exists.
  EXPECT_FALSE(app::CheckScenePair("MS_Adventure_ja_JP", "", error)) << "a talk needs its scene";
  EXPECT_FALSE(app::CheckScenePair("MS_Adventure_ja_JP", "SC_SinglePlayer_Map_01", error));
  EXPECT_FALSE(app::CheckScenePair("MS_Tutorial_ja_JP", "SC_Tutorial_00_GoScene", error)) << "a talk is no lesson";
}
