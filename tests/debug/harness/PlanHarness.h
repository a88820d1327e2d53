#pragma once
// Runs a driver plan in-process against the shipped documents: the game starts (at the title,
// or at the first scenes given as on the command line), the plan is read and installed, and
// the frames run until it ends or a cap of game seconds. The result says what a test needs:
// whether the plan was read, how many steps were done, the failures and the log.
//
//   class MyScreenPlayTest : public testing_support::PlanFixture {};
//   TEST_F(MyScreenPlayTest, ...) {
//     auto run = RunPlan("stage 1\nretry\n", {"MS_SinglePlayer_Gameplay_en_US", "SC_SinglePlayer_Map_01"});
//     EXPECT_TRUE(run.ok()) << run;
//   }
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/debug/GameFixture.h"

namespace testing_support {

// The first scenes, named as on the command line (--master-scene, --child-scene); a master
// scene that is not a game scene is a scene document of the tests (tests/assets/scenes).
// Empty: the game's own start (the title).
struct PlanStart {
  std::string masterScene;
  std::string childScene{};
  // Runs once the instance scene is up, before the first scene change: a test prepares the
  // save here (a made avatar, the dominant hand, a cleared stage).
  std::function<void()> prepare{};
  // False: StartAt returns as soon as the first scene change has been asked for, so a plan
  // runs from the first frames as `broom --plan` does, while the loading screen is still up.
  bool untilLoaded = true;
};

struct PlanRun {
  std::string refused;                // why the plan was not read; empty when it was
  bool finished = false;              // the plan ended (done or failed) within the cap
  int stepsDone = 0;
  int stepCount = 0;
  std::vector<std::string> failures{};  // "line 2 (press "OK"): cannot press ..."
  std::vector<std::string> log{};       // every log line of the test so far
  int exitStatus = 0;                 // what the game would exit with for the plan

  bool ok() const { return refused.empty() && finished && failures.empty(); }
  // A log line containing the text.
  bool Logged(std::string_view text) const;
  // How many log lines contain the text.
  int CountLogged(std::string_view text) const;
};
std::ostream& operator<<(std::ostream& out, const PlanRun& run);

class PlanFixture : public GameFixture {
 protected:
  // Starts the game at `start` and runs until the scene change has ended (unless
  // `start.untilLoaded` is false).
  void StartAt(const PlanStart& start = {});
  // Reads the plan and plays it from the current frame until it ends or `maxSeconds` of game
  // time pass. `choices` as with --choices.
  PlanRun Play(std::string_view planText, double maxSeconds = 900, std::deque<int> choices = {});
  // Both: StartAt, then Play.
  PlanRun RunPlan(std::string_view planText, const PlanStart& start = {}, double maxSeconds = 900,
                  std::deque<int> choices = {});
};

}  // namespace testing_support
