// The built game run as a player (or a hostile user) would run it: odd files where the save
// and the inputs should be, a working folder that is gone, two games on one data folder.
// Whatever happens, every save stays intact and the game says what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/save/SaveFileIO.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "support/EngineFixture.h"
#if BROOM_HAVE_PLATFORM
#include "platform/audio/SoundFile.h"
#include "platform/image/PngFile.h"
#endif

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process and judges it from outside, by its exit code, its
// captured output and the files it leaves. Tests call Game, which puts the test's data folder and
// a six second limit before their own arguments, or RunGame directly when those defaults would be
// in the way. RunGame forks, prepares streams, folder and environment in the child, and executes
// the program. Runs in one test share the same two output files, so they must follow one another.
// MakeSave plays a short game to get a real save for the tests that need one.
struct GameResult {
  int exitCode = -1;  // -1: killed or timed out
  std::string out, err;
};

struct RunSetup {
  std::vector<std::string> args;
  // Working folder of the game; with `removeWorkingFolder` it is deleted once the game is in it.
  fs::path workingFolder;
  // Has an effect only when workingFolder is given, and the folder must be empty, because it is
  // removed with rmdir.
  bool removeWorkingFolder = false;
  // Variables to clear in the game's environment, and to set in it.
  std::vector<std::string> unset;
  // Applied after `unset`, so a name in both lists ends up set.
  std::vector<std::pair<std::string, std::string>> set;
  // Another copy of the program to run instead of the built one.
  fs::path executable;
};

fs::path GameExecutable() {
  // Another build of the game can be tried with the same tests.
  const char* other = std::getenv("BROOM_TEST_EXECUTABLE");
  // An empty variable counts as not set and falls back to the built program.
  return other && *other ? other : BROOM_EXECUTABLE;
}

// Gives back the data alone and drops the status of the read, so a test that must know whether the
// file exists has to ask separately.
std::string ReadText(const fs::path& p) {
  auto r = engine::Files::Read(p);
  return r.data;
}

// Runs the game to its end (at most a minute), with stdout and stderr captured.
GameResult RunGame(const fs::path& scratch, const RunSetup& setup) {
  // The child truncates both files when it opens them, so each run replaces the output of the one
  // before; GameResult therefore keeps the text itself.
  const fs::path outFile = scratch / "stdout.txt";
  const fs::path errFile = scratch / "stderr.txt";
  std::vector<std::string> argv{setup.executable.empty() ? GameExecutable().string() : setup.executable.string()};
  argv.insert(argv.end(), setup.args.begin(), setup.args.end());
  // These pointers lead into the strings of argv, which must not change or go away before execv.
  // The list has to end with a null pointer.
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_t pid = ::fork();
  // The child leaves through _exit, which skips the exit handlers and buffered output it shares
  // with the test program. The codes tell which step failed: 120 the streams, 121 entering the
  // folder, 122 removing it, 123 starting the program.
  if (pid == 0) {
    // Opened before the change of folder, so a relative scratch path still means the test's own
    // folder.
    int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A game that reads its standard input gets the end of file at once and cannot wait for a
    // terminal.
    int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The child enters the folder first and then removes it. Linux lets a process stay in a
    // removed folder, so the game starts with a working folder that no longer has a path.
    if (!setup.workingFolder.empty()) {
      if (::chdir(setup.workingFolder.c_str()) != 0) ::_exit(121);
      if (setup.removeWorkingFolder && ::rmdir(setup.workingFolder.c_str()) != 0) ::_exit(122);
    }
    for (const std::string& name : setup.unset) ::unsetenv(name.c_str());
    for (const auto& [name, value] : setup.set) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(cargv[0], cargv.data());
    ::_exit(123);
  }
  GameResult run;
  // Without a child there is no output to read, and the files may still hold that of an earlier
  // run.
  if (pid < 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    // WNOHANG returns 0 at once while the child is running. A blocking wait would never get to the
    // deadline check.
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The wait above collects the killed child so that no zombie stays. Its status is then
      // overwritten, because the game may have ended by itself just before the kill and must still
      // count as timed out.
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child ended by a signal has no exit code, so the result keeps its -1 and matches none of the
  // codes the tests expect.
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = ReadText(outFile);
  run.err = ReadText(errFile);
  return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class GameRunTest : public testing_support::EngineFixture {
 protected:
  // The path is built from the fixture's dataDir, so the base set-up goes first. The game gets a
  // subfolder of its own, apart from the captured output and the helper files that tests write
  // into dataDir.
  void SetUp() override {
    EngineFixture::SetUp();
    data = dataDir / "data";
    fs::create_directories(data);
  }
  // The defaults go in front because a later option wins: a test that adds "--seconds", "12" plays
  // for 12 seconds, not 6. The arguments in `setup` are replaced, so extra ones belong in `args`.
  GameResult Game(std::vector<std::string> args, RunSetup setup = {}) {
    args.insert(args.begin(), {"--data-dir", data.string(), "--seconds", "6"});
    setup.args = std::move(args);
    return RunGame(dataDir, setup);
  }
  // A save written by a run of the game itself.
  std::string MakeSave() {
    GameResult first = Game({});
    // A failed expectation does not stop here, so the text returned may be empty; tests that rest
    // on a real save assert that it is not.
    EXPECT_EQ(first.exitCode, 0) << first.err;
    return ReadText(data / "data.bin");
  }
  fs::path data;
};

TEST_F(GameRunTest, ARefusedRunExitsWithTwoAndTouchesNothing) {
  // Serves as bait: a run that got as far as handling the save would change these bytes or set the
  // file aside, and both are checked after each refusal.
  const std::string corrupt = "not a save at all";
  ASSERT_TRUE(engine::Files::WriteAll(data / "data.bin", corrupt));
  // 1e39 is a fine double but beyond the largest float, about 3.4e38.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "overflow.txt", "0 stick left 1e39 0\n"));
  // Reading this to its end would never finish, so the game has to refuse it by its kind;
  // otherwise the run would hit the one minute deadline and give -1 instead of 2.
  fs::create_symlink("/dev/zero", dataDir / "zero.txt");
  const std::vector<std::vector<std::string>> refused = {
      {"--input", (dataDir / "overflow.txt").string()},
      {"--input", dataDir.string()},
      {"--input", (dataDir / "zero.txt").string()},
      {"--master-scene", "IS_GameInstance"},
      {"--master-scene", "None"},
      {"--master-scene", "MS_MultiPlayer_Gameplay_ja_JP"},
      {"--child-scene", "SC_Tutorial_00"},
      {"--master-scene", ""},
      {"--no-such-option"},
  };
  for (const auto& args : refused) {
    GameResult run = Game(args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args) << run.err;
    EXPECT_TRUE(Has(run.err, "broom: ")) << run.err;
    EXPECT_TRUE(Has(run.err, "usage: broom")) << run.err;
    EXPECT_TRUE(run.out.empty()) << "nothing ran: " << run.out;
    EXPECT_EQ(ReadText(data / "data.bin"), corrupt) << testing::PrintToString(args);
    EXPECT_FALSE(fs::exists(data / "data.bin.unreadable")) << testing::PrintToString(args);
  }
}

TEST_F(GameRunTest, AnUnknownHeadsetCodeRunsWithAWarning) {
  GameResult run = Game({"--headset-code", "77"});
  // Unlike the options refused above, an unknown code does not stop the run; it leaves only a line
  // on stderr.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "broom: warning: headset code 77 is not one the game knows")) << run.err;
}

TEST_F(GameRunTest, OddThingsNamedLikeTheSaveLeaveEverySaveIntact) {
  struct Case {
    const char* name;
    // Sets the scene at the save's path before the run, as `check` looks at it afterwards. An
    // ASSERT inside leaves only the lambda, so the game still runs and the later checks report as
    // well.
    std::function<void(const fs::path& save)> plant;
    int exitCode;
    const char* says;  // in the log (stdout) or on stderr
    std::function<void(const fs::path& save)> check;
  };
  const fs::path victim = dataDir / "victim.txt";
  const fs::path elsewhere = dataDir / "elsewhere" / "real.bin";
  // Taken before the loop, which empties the data folder for each case; the case with a link to a
  // save elsewhere writes these bytes to another place.
  const std::string save = MakeSave();
  const Case cases[] = {
      // What is not a file is refused before play, and never replaced by the final save.
      {"a FIFO", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }, 2,
       "data.bin\" is a FIFO, not a save; move it away", [](const fs::path& save) { EXPECT_TRUE(fs::is_fifo(save)); }},
      {"a link to an endless device", [](const fs::path& save) { fs::create_symlink("/dev/zero", save); }, 2,
       "is a link to a device, not a save",
       [](const fs::path& save) { EXPECT_EQ(fs::read_symlink(save), "/dev/zero"); }},
      {"a folder", [](const fs::path& save) { fs::create_directories(save / "keep"); }, 2, "is a folder, not a save",
       [](const fs::path& save) { EXPECT_TRUE(fs::is_directory(save / "keep")); }},
      {"a planted temporary link",
       [&victim](const fs::path& save) {
         // Both temporary names lead to this file. A save written through either link would
         // overwrite its text, which the check compares.
         ASSERT_TRUE(engine::Files::WriteAll(victim, "precious"));
         fs::create_symlink(victim, save.string() + ".tmp");
         fs::create_symlink(victim, save.string() + ".tmp-planted");
       },
       0, "GameInstance => ",
       [&victim](const fs::path& save) {
         EXPECT_EQ(ReadText(victim), "precious");
         EXPECT_TRUE(fs::is_symlink(save.string() + ".tmp"));
         EXPECT_TRUE(fs::is_symlink(save.string() + ".tmp-planted")) << "only the game's own leftovers are removed";
         // symlink_status looks at the name itself. Plain is_regular_file would follow a link and
         // accept one left in place of the save.
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
       }},
      // A link to a save is written through: the link stays, the file it names is updated.
      {"a link to a save elsewhere",
       [&](const fs::path& link) {
         ASSERT_TRUE(engine::Files::WriteAll(elsewhere, save));
         fs::create_symlink(elsewhere, link);
       },
       0, "Save Dataを見つけたのでロード",
       [&](const fs::path& link) {
         EXPECT_EQ(fs::read_symlink(link), elsewhere);
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(elsewhere)));
         EXPECT_FALSE(ReadText(elsewhere).empty());
         // The loop's own search for leftovers covers only the data folder, so the folder of the
         // linked file is searched here.
         for (const auto& e : fs::directory_iterator(elsewhere.parent_path()))
           EXPECT_FALSE(Has(e.path().filename().string(), ".tmp-")) << e.path();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Each case starts from an empty folder, whatever the last one left there. remove_all deletes
    // links without following them, so the victim and the save elsewhere survive.
    fs::remove_all(data, ec);
    fs::create_directories(data);
    const fs::path file = data / "data.bin";
    c.plant(file);
    GameResult run = Game({});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    // Refusals are reported on stderr and the log goes to stdout, so one search over both serves
    // every row.
    EXPECT_TRUE(Has(run.out + run.err, c.says)) << run.out << run.err;
    if (c.exitCode == 2) { EXPECT_TRUE(run.out.empty()) << "refused before play: " << run.out; }
    c.check(file);
    // A planted link with such a name is allowed to stay; a regular file with one is a leftover of
    // the game's own write.
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_FALSE(Has(e.path().filename().string(), ".tmp-") && !fs::is_symlink(e.path()))
          << "no temporary file is left: " << e.path();
  }
}

TEST_F(GameRunTest, ASecondGameOnTheSameDataFolderStopsWithoutTouchingTheSave) {
  const std::string save = MakeSave();
  ASSERT_FALSE(save.empty());
  // The test process holds the lock itself, which gives a steady second holder without having to
  // time two games against each other.
  save_io::FolderLock running;  // the first game, still running
  ASSERT_EQ(running.Acquire(data), save_io::FolderLock::Result::Locked);
  GameResult second = Game({});
  // The code is 1 here, apart from the 2 that refused options and unusable folders give.
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(Has(second.err, "is in use by another running game")) << second.err;
  EXPECT_TRUE(second.out.empty()) << second.out;
  EXPECT_EQ(ReadText(data / "data.bin"), save);
  // Released by hand, since the lock would otherwise last to the end of the test and stop the next
  // run too.
  running.Release();
  EXPECT_EQ(Game({}).exitCode, 0) << "once the first game has ended";
}

TEST_F(GameRunTest, AGoneWorkingFolderNeedsOnlyAnAbsoluteDataFolder) {
  const fs::path gone = dataDir / "gone";
  {
    fs::create_directories(gone);
    RunSetup setup;
    setup.workingFolder = gone;
    setup.removeWorkingFolder = true;
    // Game passes the data folder by its full path, so nothing has to be looked up from the
    // working folder that is gone.
    GameResult run = Game({}, setup);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(data / "data.bin"));
  }
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> unset;
    const char* says;
  };
  // The first row needs the lost folder to resolve its path. The second names no data folder and
  // takes away both variables a default could come from.
  const Case refused[] = {
      {{"--data-dir", "relative"}, {}, "is relative to a working folder that cannot be found"},
      {{}, {"HOME", "XDG_DATA_HOME"}, "neither XDG_DATA_HOME nor HOME is set"},
  };
  for (const Case& c : refused) {
    // The child of the run before removed the folder, so it must be made again for the next one to
    // enter.
    fs::create_directories(gone);
    RunSetup setup;
    setup.workingFolder = gone;
    setup.removeWorkingFolder = true;
    setup.unset = c.unset;
    setup.args = c.args;
    setup.args.insert(setup.args.end(), {"--seconds", "1"});
    // Called directly because Game would add an absolute data folder, and neither refusal could
    // then happen.
    GameResult run = RunGame(dataDir, setup);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(Has(run.err, c.says)) << run.err;
  }
}

TEST_F(GameRunTest, ADataFolderThatCannotHoldASaveIsRefusedBeforePlayAndNothingIsMade) {
  const fs::path file = dataDir / "plainfile";
  ASSERT_TRUE(engine::Files::WriteAll(file, "x"));
  struct Case {
    fs::path dir;
    const char* says;
  };
  // The rows are a plain file, a device, a folder in which no file can be made, a path whose
  // parent is missing, and a name of 260 characters where Linux file systems commonly allow 255
  // bytes.
  const Case cases[] = {
      {file, "is not a folder"},
      {"/dev/null", "is not a folder"},
      {"/proc", "cannot hold a save"},
      {dataDir / "missing" / "parent" / "broom", "its parent"},
      {dataDir / std::string(260, 'x'), "has a name too long"},
  };
  // What the folder holds, but for the runs' own captured output.
  auto entries = [&] {
    std::set<fs::path> out;
    // The two output files are left out only directly in dataDir; the same names deeper down would
    // count as something the game made.
    for (const auto& e : fs::recursive_directory_iterator(dataDir))
      if (e.path().parent_path() != dataDir || (e.path().filename() != "stdout.txt" && e.path().filename() != "stderr.txt"))
        out.insert(e.path());
    return out;
  };
  const std::set<fs::path> before = entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir.string());
    RunSetup setup;
    setup.args = {"--data-dir", c.dir.string(), "--seconds", "6"};
    GameResult run = RunGame(dataDir, setup);
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, c.says)) << run.err;
    EXPECT_TRUE(run.out.empty()) << "refused before the first frame: " << run.out;
    // Comparing all paths at every depth also catches a missing parent folder that was made on the
    // way to a refusal.
    EXPECT_EQ(entries(), before) << "nothing is made";
  }
  // The sets hold paths only, so the contents of the plain file need their own comparison.
  EXPECT_EQ(ReadText(file), "x");
}

TEST_F(GameRunTest, AStagePairTheMasterSceneDoesNotTakeIsRefusedBeforePlay) {
  // One pair gives a race stage to the title screen, the other starts the race scene with no stage
  // at all.
  const std::vector<std::vector<std::string>> refused = {
      {"--master-scene", "MS_TitleScreen_en_US", "--child-scene", "SC_SinglePlayer_Map_01"},
      {"--master-scene", "MS_SinglePlayer_Gameplay_en_US"},
  };
  for (const auto& args : refused) {
    // SetUp has made this folder. With it gone, its absence after the run shows that not even an
    // empty data folder was created.
    fs::remove_all(data);
    GameResult run = Game(args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args) << run.err;
    EXPECT_TRUE(Has(run.err, "the master scene \"")) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(fs::exists(data)) << "nothing is made";
  }
}

TEST_F(GameRunTest, SavesKilledPartWayLeaveNoTemporaryFileAfterTheNextStart) {
  const std::string save = MakeSave();
  ASSERT_FALSE(save.empty());
  // Every write carries the bytes the save already holds, so the file must load whichever write
  // was the last to finish.
  const std::vector<std::uint8_t> bytes(save.begin(), save.end());
  const fs::path target = data / "data.bin";
  // A game saving over and over, killed at a moment of its writes, 150 times.
  std::mt19937 random(5);
  for (int kill = 0; kill < 150; ++kill) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child never returns into the test. SIGKILL cannot be caught, so it ends without any
    // clean-up, just as a killed game would.
    if (pid == 0) {
      for (;;) save_io::WriteAtomically(target, bytes);
    }
    // Gives 200 to 1699 microseconds: a random value of 3100 leaves 100 after the division, so the
    // wait is 300.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 1500));
    ::kill(pid, SIGKILL);
    // Waiting for the killed child ends one writer before the next begins, so two never work on
    // the save at once.
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  auto leftovers = [&] {
    // Starting rfind at position 0 matches only names that begin with the prefix, so data.bin
    // itself is not counted.
    int n = 0;
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().rfind("data.bin.tmp-", 0) == 0) ++n;
    return n;
  };
  // Without at least one leftover, the count of zero after the next start would prove nothing.
  EXPECT_GT(leftovers(), 0) << "some kills landed inside a write";
  // This 0 overrides the six seconds from Game, so the leftovers must go without any time spent
  // playing.
  GameResult run = Game({"--seconds", "0"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(leftovers(), 0);
  EXPECT_TRUE(Has(run.out, "Save Dataを見つけたのでロード")) << "the save itself is whole";
  EXPECT_FALSE(Has(run.out, "unreadable")) << run.out;
}

TEST_F(GameRunTest, ASaveWithoutReadPermissionIsLeftAsItIsAndTheRunStops) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; tests/debug covers this through the file layer";
  const std::string save = MakeSave();
  // Mode 0 takes reading away from the owner as well, while the file stays visible in its folder.
  ASSERT_EQ(::chmod((data / "data.bin").c_str(), 0), 0);
  GameResult run = Game({});
  ::chmod((data / "data.bin").c_str(), 0644);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_TRUE(Has(run.err, "is there but cannot be read")) << run.err;
  // The permissions are back by now; without them this read could not show that the contents are
  // unchanged.
  EXPECT_EQ(ReadText(data / "data.bin"), save);
  EXPECT_FALSE(fs::exists(data / "data.bin.unreadable"));
}

TEST_F(GameRunTest, TheRunEndsWithTheStageResultInPlainWordsAndWhereTheSaveWent) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a whole stage is played in the optimised build";
#endif
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lastLines;  // regular expressions, in order, ending the output
  };
  const std::string saved = (data / "data.bin").string();
  // The first row has time to finish the stage. The second stops at 20 seconds, before the race
  // has even started, and so ends with the line for an unfinished stage.
  const Case cases[] = {
      {{"--language", "en", "--master-scene", "MS_SinglePlayer_Gameplay_en_US", "--child-scene", "SC_SinglePlayer_Map_01",
        "--autopilot", "--seconds", "200"},
       {R"(Stage 1 finished in [1-4](st|nd|rd|th) place, in [0-9]+\.[0-9]{2} s\.)",
        R"(Change this run: \+[1-9][0-9]* points and \+[0-9]+ magic stones; now held: [0-9]+ points and [0-9]+ magic stones\.)",
        "The game was saved in " + saved}},
      {{"--language", "ja", "--master-scene", "MS_SinglePlayer_Gameplay_ja_JP", "--child-scene", "SC_SinglePlayer_Map_01",
        "--autopilot", "--seconds", "20"},
       {"ステージ1 は時間内に終わりませんでした（--seconds を増やしてください）。", "セーブ先：" + saved}},
  };
  for (const Case& c : cases) {
    GameResult run = Game(c.args);
    // 3 is the driver's verdict on what it met after the result, which is not this test's matter.
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Needed before the subtraction below, which is unsigned and would wrap to a huge index if the
    // output were too short.
    ASSERT_GE(lines.size(), c.lastLines.size());
    for (std::size_t i = 0; i < c.lastLines.size(); ++i) {
      // Counts back from the end: with 10 lines of output and 3 expected, i = 0 takes index 7 and
      // i = 2 takes index 9.
      const std::string& line = lines[lines.size() - c.lastLines.size() + i];
      // regex_match needs the whole line to fit, so extra words before or after the expected text
      // fail.
      EXPECT_TRUE(std::regex_match(line, std::regex(c.lastLines[i]))) << line << " vs " << c.lastLines[i];
    }
  }
}

}  // namespace

namespace {

// A driven run: a malformed plan is refused before anything runs; a plan's end is the run's,
// and a plan that has not ended when the run's time is up fails the run.
TEST_F(GameRunTest, ADrivenRunEndsWithItsPlan) {
  const std::string saved = MakeSave();
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "bad.txt", "wait 1\n\nfly to the moon\n"));
  GameResult run = Game({"--plan", (dataDir / "bad.txt").string()});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_TRUE(Has(run.err, "broom: bad.txt line 3: no step is called \"fly\"")) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_EQ(ReadText(data / "data.bin"), saved);

  // One step of a second, well inside the six seconds, so the plan ends the run with success.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "short.txt", "wait 1\n"));
  run = Game({"--plan", (dataDir / "short.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "driver: plan short.txt done: 1 of 1 steps done, 0 failures")) << run.out;

  // The steps need 61 seconds and the run has six: the first is done, the second is cut off, and
  // the exit code 3 marks the failed plan.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "long.txt", "wait 1\nwait 60\n"));
  run = Game({"--plan", (dataDir / "long.txt").string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_TRUE(Has(run.out, "driver: line 2 (wait 60): the run's time is up (--seconds)")) << run.out;
  EXPECT_TRUE(Has(run.out, "driver: plan long.txt failed: 1 of 2 steps done, 1 failure")) << run.out;
}

TEST_F(GameRunTest, ACaptureFolderThatCannotBeMadeIsRefusedBeforeTheGameStarts) {
  // A plain file stands where a parent folder is needed, so the folder cannot be made under it,
  // whatever rights the user has.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "taken", "a file"));
  GameResult run = Game({"--capture", (dataDir / "taken" / "shots").string()});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_TRUE(Has(run.err, "the capture folder")) << run.err;
  // No save was made beforehand, so one found here could only come from a game that played.
  EXPECT_FALSE(fs::exists(data / "data.bin")) << "nothing ran";
}

#if BROOM_HAVE_PLATFORM
TEST_F(GameRunTest, ACapturedRunWritesAScreenshotEveryFewSecondsWithoutADisplay) {
  RunSetup setup;
  // With these cleared the game inherits no X or Wayland display to connect to and no preset
  // choice of SDL video driver.
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const fs::path shots = dataDir / "shots";
  GameResult run = Game({"--capture", shots.string(), "--capture-every", "2.5"}, setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Six seconds: shots at 2.5 and 5 s, each a PNG.
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(shots)) {
    names.insert(e.path().filename().string());
    if (e.path().extension() == ".png") {
      // A PNG file begins with one non-text byte followed by these three letters, so the check
      // starts at index 1.
      EXPECT_EQ(ReadText(e.path()).substr(1, 3), "PNG") << e.path();
    }
  }
  // Each picture with the list of what it holds.
  EXPECT_EQ(names, (std::set<std::string>{"shot-0001.png", "shot-0001.txt", "shot-0002.png", "shot-0002.txt"}));
  EXPECT_TRUE(Has(ReadText(shots / "shot-0001.txt"), " deg off the view\n")) << ReadText(shots / "shot-0001.txt");
}

// A headless start, the default, must not pay for the window, sound and headset libraries: the
// program's loader lists what it loads before the game starts.
TEST_F(GameRunTest, AHeadlessStartLoadsNoneOfTheOutputsLibraries) {
  RunSetup setup;
  // With this variable the glibc loader prints the libraries the program is linked to and exits
  // with 0 without running it. Libraries opened later by the program itself are not in that list.
  setup.set = {{"LD_TRACE_LOADED_OBJECTS", "1"}};
  GameResult run = Game({}, setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Guards the loop below, which would pass on empty output.
  ASSERT_TRUE(Has(run.out, "libc.so")) << "the loader listed what it loads:\n" << run.out;
  for (const char* library : {"libSDL2", "libepoxy", "libfreetype", "libharfbuzz", "libassimp", "libopenal", "libsndfile",
                              "libopenxr_loader", "broom-outputs"})
    EXPECT_FALSE(Has(run.out, library)) << library << " is loaded at start:\n" << run.out;
}

// A copy of the program without the outputs module beside it still plays; it says that it
// draws nothing.
TEST_F(GameRunTest, WithoutItsOutputsModuleACapturedRunGoesOnHeadless) {
  const fs::path bin = dataDir / "bin";
  fs::create_directories(bin);
  RunSetup setup;
  setup.executable = bin / "broom";
  // Only the executable is copied into the new folder, so a module looked for beside it is not
  // found.
  fs::copy_file(GameExecutable(), setup.executable);
  const fs::path shots = dataDir / "shots";
  GameResult run = Game({"--capture", shots.string(), "--capture-every", "2.5"}, setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "broom: the window, sound and headset backends cannot be loaded (")) << run.err;
  EXPECT_TRUE(Has(run.err, "broom-outputs")) << "the message names the module:\n" << run.err;
  EXPECT_TRUE(fs::exists(data / "data.bin")) << "the run played and saved";
  // Either is fine: the capture folder was never made, or it was made and stayed empty.
  EXPECT_TRUE(!fs::exists(shots) || fs::is_empty(shots)) << "nothing was drawn";
}

TEST_F(GameRunTest, TheRenderTextureScenesSnapshotShowsItsShapesWhenAViewDraws) {
  RunSetup setup;
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  // No screenshot falls in the run: the snapshot's camera is drawn all the same.
  GameResult run = Game({"--master-scene", "DevRenderTexture", "--capture", (dataDir / "shots").string(),
                         "--capture-every", "100", "--seconds", "12"},
                        setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path file = data / "KORVEX/RawData/SavedRenderTexture/saved_render_texture_02.png";
  platform::Image image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng(file, image, error)) << error << "\n" << run.out;
  ASSERT_EQ(image.width, 160);
  ASSERT_EQ(image.height, 90);
  // The camera's clear colour (0.32, 0.62, 0.88) round the shapes, the three shapes side by
  // side in the middle band: the cube on the left, the sphere, the cylinder on the right.
  auto background = [&](int x, int y) {
    // The colour times 255 gives 81.6, 158.1 and 224.4, rounded to 82, 158 and 224; the margin of
    // 3 takes up small differences in drawing.
    const std::uint8_t* p = image.At(x, y);
    return std::abs(p[0] - 82) <= 3 && std::abs(p[1] - 158) <= 3 && std::abs(p[2] - 224) <= 3;
  };
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 89}, {159, 89}}) EXPECT_TRUE(background(x, y)) << x << "," << y;
  // Pixels that are not background, counted by third of the width: x * 3 / 160 is 0 up to x = 53,
  // 1 from 54 to 106, and 2 from 107 on.
  int shapes[3] = {0, 0, 0};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (!background(x, y)) ++shapes[x * 3 / image.width];
  // A third holds over 4700 pixels, so 60 asks only that something is drawn there and says nothing
  // of its outline.
  for (int third = 0; third < 3; ++third) EXPECT_GT(shapes[third], 60) << "third " << third;
}

TEST_F(GameRunTest, ScreenshotsOfADrivenRaceChangeOverTimeAndAreNeverOneColour) {
  RunSetup setup;
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const fs::path shots = dataDir / "shots";
  GameResult run = Game({"--master-scene", "MS_SinglePlayer_Gameplay_en_US", "--child-scene", "SC_SinglePlayer_Map_01",
                         "--autopilot", "--capture", shots.string(), "--capture-every", "10", "--seconds", "45"},
                        setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<platform::Image> images;
  // At one shot every 10 seconds, 45 seconds give four, at 10, 20, 30 and 40.
  for (int i = 1; i <= 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%04d.png", i);
    platform::Image image;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(shots / name, image, error)) << error;
    images.push_back(std::move(image));
  }
  for (size_t i = 0; i < images.size(); ++i) {
    std::set<std::uint32_t> colours;
    const auto& px = images[i].rgba;
    // Samples every 97th pixel of four bytes each and stops at 64 colours, as 8 are enough. The p
    // + 3 keeps the reads inside the last pixel.
    for (size_t p = 0; p + 3 < px.size() && colours.size() < 64; p += 4 * 97)
      colours.insert(px[p] << 16 | px[p + 1] << 8 | px[p + 2]);
    EXPECT_GE(colours.size(), 8u) << "shot " << i + 1 << " is nearly one colour";
    // Compares each shot with the one before it, so a picture that stands still fails even if it
    // is colourful.
    if (i > 0) {
      EXPECT_NE(images[i].rgba, images[i - 1].rgba) << "shots " << i << " and " << i + 1 << " are the same";
    }
  }
}

// The lines of a screenshot's listing that start with `prefix`, each with its angle off the
// middle of the view.
std::vector<std::pair<std::string, float>> ListedLines(const std::string& listing, const std::string& prefix) {
  std::vector<std::pair<std::string, float>> out;
  std::istringstream in(listing);
  // Takes the angle from the end of the line, with or without the note about the back: ", 12 deg
  // off the view, from behind" gives 12. Lines without an angle are left out of the result.
  const std::regex tail(R"(, ([0-9]+) deg off the view(, from behind)?$)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0 && std::regex_search(line, m, tail)) out.emplace_back(line, std::stof(m[1].str()));
  return out;
}

TEST_F(GameRunTest, ARaceCaptureShowsTheGroundAndTheLapAndRankBoardsWithTheirDigits) {
  RunSetup setup;
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const fs::path shots = dataDir / "shots";
  // The race starts about 33 s in; the shot at 40 s is of the first lap.
  GameResult run = Game({"--master-scene", "MS_SinglePlayer_Gameplay_en_US", "--child-scene", "SC_SinglePlayer_Map_01",
                         "--autopilot", "--capture", shots.string(), "--capture-every", "40", "--seconds", "41"},
                        setup);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string listing = ReadText(shots / "shot-0001.txt");
  const std::string lap = "picture PF_SingleRaceUITop/RaceGroup/PF_SingleRaceTimeDisplaySecondVer/InGameLapLapBorder/";
  const auto digits = ListedLines(listing, lap + "InGameLapLap1/PF_InGame_LapDisplay/Num_");
  const auto label = ListedLines(listing, lap + "InGameLapLap1/LapNum1On UI_LapNum_1_On");
  const auto rank = ListedLines(listing, "picture PF_SingleRaceUITop/RaceGroup/PF_SingleRaceRankDisplaySecondVer/RankNum UI_Rank_");
  // These counts also keep the loops below from passing on empty lists.
  EXPECT_GE(digits.size(), 3u) << listing;
  EXPECT_EQ(label.size(), 1u) << listing;
  EXPECT_EQ(rank.size(), 1u) << listing;
  // Drawn from their art, in the upper part of the view, not behind or beside the rider.
  for (const auto& [line, off] : digits) EXPECT_LT(off, 50.0f) << line;
  for (const auto& [line, off] : rank) EXPECT_LT(off, 50.0f) << line;
  for (const auto& [line, off] : label) EXPECT_LT(off, 50.0f) << line;
  // Read from the rider's side, not mirrored.
  for (const auto& lines : {digits, label, rank})
    for (const auto& [line, off] : lines) EXPECT_EQ(line.find("from behind"), std::string::npos) << line;
  EXPECT_FALSE(Has(listing, "blank sprite PF_SingleRaceUITop")) << listing;
  EXPECT_FALSE(Has(listing, "panel PF_SingleRaceUITop")) << listing;
  EXPECT_TRUE(Has(listing, "mesh Ground/Ground/Terrain M_Ground_Meadow")) << listing;
}

// The game time of the first log line that ends with `text` ("[ 29.083] info  ..."), or -1.
double LoggedAt(const std::string& out, const std::string& text) {
  std::istringstream in(out);
  std::smatch m;
  const std::regex line(R"(^\[\s*([0-9]+\.[0-9]+)\] info  (.*)$)");
  for (std::string l; std::getline(in, l);)
    if (std::regex_match(l, m, line) && m[2].str().size() >= text.size() &&
        m[2].str().compare(m[2].str().size() - text.size(), text.size(), text) == 0)
      return std::stod(m[1].str());
  return -1;
}

TEST_F(GameRunTest, WithoutAHeadsetRuntimeOrASoundDeviceTheRunSaysSoOnceAndPlaysOn) {
  RunSetup setup;
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  // The file is never written. The variable pointing to it takes the place of the OpenXR loader's
  // usual search, so a runtime installed on the machine cannot change the outcome.
  const fs::path nowhere = dataDir / "no-runtime.json";
  ::setenv("XR_RUNTIME_JSON", nowhere.c_str(), 1);
  // The child inherits the variable set in the test process, and it is cleared right after so that
  // later tests do not see it.
  GameResult run = Game({"--xr", "--audio"}, setup);
  ::unsetenv("XR_RUNTIME_JSON");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // One line for the headset; the loader's own lines are not repeated.
  std::istringstream err(run.err);
  int headsetLines = 0, otherLines = 0;
  for (std::string line; std::getline(err, line);) {
    // The game's own line names OpenXR too, so it has to be matched first or it would count among
    // the others.
    if (line.rfind("broom: no headset, the simulated one stays: no OpenXR runtime", 0) == 0) {
      ++headsetLines;
    } else if (line.find("OpenXR") != std::string::npos) {
      ++otherLines;
    }
  }
  EXPECT_EQ(headsetLines, 1) << run.err;
  EXPECT_EQ(otherLines, 0) << run.err;
  // Six seconds at 72 frames each make 432, so the missing devices cost no frame.
  EXPECT_TRUE(Has(run.out, "broom: ran 432 frames")) << run.out;
}

#ifdef BROOM_TEST_XR_RUNTIME
TEST_F(GameRunTest, OnARuntimeThatTakesGlTheHeadsetShowsEveryFrameThroughAHiddenView) {
  RunSetup setup;
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const fs::path manifest = dataDir / "runtime.json";
  // The manifest tells the loader which library to open; the path of the test runtime is joined
  // between the two halves of the JSON text.
  ASSERT_TRUE(engine::Files::WriteAll(
      manifest, std::string(R"({"file_format_version": "1.0.0", "runtime": {"name": "test runtime", "library_path": ")") +
                    BROOM_TEST_XR_RUNTIME + "\"}}\n"));
  const fs::path report = dataDir / "headset.txt";
  ::setenv("XR_RUNTIME_JSON", manifest.c_str(), 1);
  ::setenv("BROOM_TEST_XR_REPORT", report.c_str(), 1);
  GameResult run = Game({"--xr"}, setup);
  ::unsetenv("XR_RUNTIME_JSON");
  ::unsetenv("BROOM_TEST_XR_REPORT");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "[XR] headset through OpenXR: Test headset (eye images through EGL)")) << run.out;
  EXPECT_FALSE(Has(run.err, "no headset")) << run.err;
  const std::string got = ReadText(report);
  EXPECT_TRUE(Has(got, "binding egl")) << got;
  EXPECT_TRUE(Has(got, "sessions 1")) << got;
  // The game's render scale for its headset out of a race (1.3 in the instance scene's
  // settings) sizes the eyes' images: the runtime recommends 160x120.
  EXPECT_TRUE(Has(got, "eye 208x156")) << got;
  std::istringstream in(got);
  // The report is read word by word, and the number is taken after its key. If the key is missing
  // this stays 0 and fails the check.
  int frames = 0;
  for (std::string key; in >> key;)
    if (key == "frames-with-images") in >> frames;
  EXPECT_GT(frames, 400) << "six seconds at 72 frames a second, nearly every one shown: " << got;
}
#endif

TEST_F(GameRunTest, ASoundCaptureOfARaceGetsLouderAtTheCountdownTheLapAndTheGoal) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a whole stage is played in the optimised build";
#endif
  RunSetup setup;
  setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const fs::path shots = dataDir / "shots";
  GameResult run = Game({"--master-scene", "MS_SinglePlayer_Gameplay_en_US", "--child-scene", "SC_SinglePlayer_Map_01",
                         "--autopilot", "--audio", "--capture", shots.string(), "--capture-every", "100", "--seconds",
                         "190"},
                        setup);
  // The sound is judged even when the driver ends with 3, since that verdict is not about the
  // sound.
  ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.err;
  std::string error;
  const auto sound = platform::ReadSoundFile(shots / "sound.wav", error);
  ASSERT_TRUE(sound) << error;
  ASSERT_EQ(sound->channels, 2);
  // Mixed in game time: as long as the run, however fast it went.
  EXPECT_NEAR(sound->seconds(), 190.0, 0.05);
  // The root mean square of the first channel between two times in seconds. Times outside the
  // recording are cut to its ends, so a start of -1 becomes frame 0, and an empty stretch gives 0
  // instead of a division by zero.
  auto loudness = [&](double from, double to) {
    const long a = std::max(0L, static_cast<long>(from * sound->sampleRate));
    const long b = std::min(sound->frames(), static_cast<long>(to * sound->sampleRate));
    double sum = 0;
    // The two channels alternate in the samples, so frame f has its first one at 2 * f; this
    // relies on the channel count asserted above.
    for (long f = a; f < b; ++f) sum += sound->samples[2 * f] * sound->samples[2 * f];
    return b > a ? std::sqrt(sum / (b - a)) : 0.0;
  };
  const std::pair<const char*, const char*> events[] = {
      {"countdown", "SingleRaceSceneManager: the countdown begins"},
      {"lap", "SingleRaceSceneManager: lap 1 of 2 done"},
      {"goal", "SingleRaceSceneManager: lap 2 of 2 done"},
  };
  for (const auto& [what, line] : events) {
    SCOPED_TRACE(what);
    const double at = LoggedAt(run.out, line);
    ASSERT_GT(at, 0) << "no log line \"" << line << "\"";
    // Ends 0.2 s early so that the start of the event's own sound does not raise the level it is
    // compared with. An event at 29 s is measured against 26 to 28.8 s.
    const double before = loudness(at - 3.0, at - 0.2);
    double peak = 0;
    // Takes the loudest tenth of a second in the 1.5 s after the event, because a short sound
    // would be averaged away over the whole stretch.
    for (double t = at; t < at + 1.5; t += 0.1) peak = std::max(peak, loudness(t, t + 0.1));
    // The fixed floor is needed beside the ratio: after near silence even a faint noise would be
    // 1.5 times as loud.
    EXPECT_GT(peak, 0.05) << "nothing heard after " << what;
    EXPECT_GT(peak, 1.5 * before) << what << " at " << at << " s: " << peak << " after, " << before << " before";
  }
}
#endif

}  // namespace

namespace {

// The opening in the built game: at the video's end the first talk of the tutorial chain; a
// headset taken off for ten seconds holds it all, and the change comes a second after the
// headset is back.
TEST_F(GameRunTest, TheOpeningLeadsIntoTheFirstTalkAndWaitsForTheHeadset) {
  // Plays the opening with the extra arguments and returns the game time at which it changes to
  // the talk scene, or -1 if the log has no such change.
  auto changeAt = [&](const std::vector<std::string>& extra) {
    RunSetup setup;
    // The scene is named with its Japanese ending while the language is English, so the log lines
    // checked below also show that the language decides which scene is loaded.
    setup.args = {"--data-dir", data.string(), "--language", "en", "--master-scene", "MS_Opning_ja_JP", "--seconds", "100"};
    setup.args.insert(setup.args.end(), extra.begin(), extra.end());
    GameResult run = RunGame(dataDir, setup);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "GameInstance => MS_Opning_en_US")) << run.out;
    EXPECT_TRUE(Has(run.out, "loadedScene(2) : SC_Tutorial_00_GoScene")) << run.out;
    EXPECT_TRUE(Has(run.out, "Adv_SceneInit")) << run.out;
    std::smatch m;
    static const std::regex line(R"(\[ *([0-9.]+)\] info  MS_Opning_en_US => MS_Adventure_en_US)");
    return std::regex_search(run.out, m, line) ? std::stod(m[1]) : -1.0;
  };
  const double plain = changeAt({});
  // Stops the test if the change was never logged, as a -1 would make the difference below
  // meaningless.
  ASSERT_GT(plain, 68.0);
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "headset.txt", "20 mount off\n30 mount on\n"));
  const double held = changeAt({"--input", (dataDir / "headset.txt").string()});
  // The headset is off from 20 to 30, which holds the opening for 10 seconds, and one more passes
  // after it is back on: 11 in all.
  EXPECT_NEAR(held - plain, 11.0, 0.1);
}

}  // namespace
