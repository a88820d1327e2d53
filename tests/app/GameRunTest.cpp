// The built game run as a player (or a hostile user) would run it: odd files where the save
// and the inputs should be, a working folder that is gone, two games on one data folder.
// Whatever happens, every save stays intact and the game says what happened.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/save/SaveFileIO.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

struct GameResult {
  int exitCode = -1;  // -1: killed or timed out
  std::string out, err;
};

struct RunSetup {
  std::vector<std::string> args;
  // Working folder of the game; with `removeWorkingFolder` it is deleted once the game is in it.
  fs::path workingFolder;
  bool removeWorkingFolder = false;
  // Variables to clear in the game's environment.
  std::vector<std::string> unset;
};

std::string ReadText(const fs::path& p) {
  auto r = engine::Files::Read(p);
  return r.data;
}

// Runs the game to its end (at most a minute), with stdout and stderr captured.
GameResult RunGame(const fs::path& scratch, const RunSetup& setup) {
  const fs::path outFile = scratch / "stdout.txt";
  const fs::path errFile = scratch / "stderr.txt";
  // Another build of the game can be tried with the same tests.
  const char* other = std::getenv("BROOM_TEST_EXECUTABLE");
  std::vector<std::string> argv{other && *other ? other : BROOM_EXECUTABLE};
  argv.insert(argv.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (!setup.workingFolder.empty()) {
      if (::chdir(setup.workingFolder.c_str()) != 0) ::_exit(121);
      if (setup.removeWorkingFolder && ::rmdir(setup.workingFolder.c_str()) != 0) ::_exit(122);
    }
    for (const std::string& name : setup.unset) ::unsetenv(name.c_str());
    ::execv(cargv[0], cargv.data());
    ::_exit(123);
  }
  GameResult run;
  if (pid < 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = ReadText(outFile);
  run.err = ReadText(errFile);
  return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class GameRunTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    data = dataDir / "data";
    fs::create_directories(data);
  }
  GameResult Game(std::vector<std::string> args, RunSetup setup = {}) {
    args.insert(args.begin(), {"--data-dir", data.string(), "--seconds", "6"});
    setup.args = std::move(args);
    return RunGame(dataDir, setup);
  }
  // A save written by a run of the game itself.
  std::string MakeSave() {
    GameResult first = Game({});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    return ReadText(data / "data.bin");
  }
  fs::path data;
};

TEST_F(GameRunTest, ARefusedRunExitsWithTwoAndTouchesNothing) {
  const std::string corrupt = "not a save at all";
  ASSERT_TRUE(engine::Files::WriteAll(data / "data.bin", corrupt));
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "overflow.txt", "0 stick left 1e39 0\n"));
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
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "broom: warning: headset code 77 is not one the game knows")) << run.err;
}

TEST_F(GameRunTest, OddThingsNamedLikeTheSaveLeaveEverySaveIntact) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& save)> plant;
    int exitCode;
    const char* says;  // in the log (stdout) or on stderr
    std::function<void(const fs::path& save)> check;
  };
  const fs::path victim = dataDir / "victim.txt";
  const Case cases[] = {
      {"a FIFO", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }, 0,
       "is a FIFO, not a file; it is not a save and is left alone",
       [](const fs::path& save) { EXPECT_TRUE(fs::is_regular_file(save)) << "the first save takes the name"; }},
      {"a link to an endless device", [](const fs::path& save) { fs::create_symlink("/dev/zero", save); }, 0,
       "is a device, not a file; it is not a save and is left alone",
       [](const fs::path& save) { EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save))); }},
      {"a folder", [](const fs::path& save) { fs::create_directories(save / "keep"); }, 1,
       "the game could not be saved in",
       [](const fs::path& save) { EXPECT_TRUE(fs::is_directory(save / "keep")); }},
      {"a planted temporary link",
       [&victim](const fs::path& save) {
         ASSERT_TRUE(engine::Files::WriteAll(victim, "precious"));
         fs::create_symlink(victim, save.string() + ".tmp");
       },
       0, "GameInstance => ",
       [&victim](const fs::path& save) {
         EXPECT_EQ(ReadText(victim), "precious");
         EXPECT_TRUE(fs::is_symlink(save.string() + ".tmp"));
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    const fs::path save = data / "data.bin";
    c.plant(save);
    GameResult run = Game({});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    EXPECT_TRUE(Has(run.out + run.err, c.says)) << run.out << run.err;
    c.check(save);
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_FALSE(Has(e.path().filename().string(), ".tmp-")) << "no temporary file is left: " << e.path();
  }
}

TEST_F(GameRunTest, ASecondGameOnTheSameDataFolderStopsWithoutTouchingTheSave) {
  const std::string save = MakeSave();
  ASSERT_FALSE(save.empty());
  save_io::FolderLock running;  // the first game, still running
  ASSERT_EQ(running.Acquire(data), save_io::FolderLock::Result::Locked);
  GameResult second = Game({});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_TRUE(Has(second.err, "is in use by another running game")) << second.err;
  EXPECT_TRUE(second.out.empty()) << second.out;
  EXPECT_EQ(ReadText(data / "data.bin"), save);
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
    GameResult run = Game({}, setup);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(data / "data.bin"));
  }
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> unset;
    const char* says;
  };
  const Case refused[] = {
      {{"--data-dir", "relative"}, {}, "is relative to a working folder that cannot be found"},
      {{}, {"HOME", "XDG_DATA_HOME"}, "neither XDG_DATA_HOME nor HOME is set"},
  };
  for (const Case& c : refused) {
    fs::create_directories(gone);
    RunSetup setup;
    setup.workingFolder = gone;
    setup.removeWorkingFolder = true;
    setup.unset = c.unset;
    setup.args = c.args;
    setup.args.insert(setup.args.end(), {"--seconds", "1"});
    GameResult run = RunGame(dataDir, setup);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(Has(run.err, c.says)) << run.err;
  }
}

TEST_F(GameRunTest, ADataFolderThatCannotHoldASaveEndsTheRunWithAnError) {
  const fs::path file = dataDir / "plainfile";
  ASSERT_TRUE(engine::Files::WriteAll(file, "x"));
  RunSetup setup;
  setup.args = {"--data-dir", file.string(), "--seconds", "6"};
  GameResult run = RunGame(dataDir, setup);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "the game could not be saved in " + file.string())) << run.err;
  EXPECT_TRUE(Has(run.out, "Save file: creating")) << "the log says why";
  EXPECT_EQ(ReadText(file), "x");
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

  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "short.txt", "wait 1\n"));
  run = Game({"--plan", (dataDir / "short.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "driver: plan short.txt done: 1 of 1 steps done, 0 failures")) << run.out;

  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "long.txt", "wait 1\nwait 60\n"));
  run = Game({"--plan", (dataDir / "long.txt").string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_TRUE(Has(run.out, "driver: line 2 (wait 60): the run's time is up (--seconds)")) << run.out;
  EXPECT_TRUE(Has(run.out, "driver: plan long.txt failed: 1 of 2 steps done, 1 failure")) << run.out;
}

}  // namespace
