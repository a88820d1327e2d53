/*
 * Brings the game to the wanted first scenes, installs a plan runner and runs frames until it
 * finishes or the cap is reached, then copies its state into a plain result. StartAt must come
 * before Play, and RunPlan does both, stopping between them if the start failed. The result is a
 * copy, so it stays readable whatever becomes of the runner.
 */
#include "debug/harness/PlanHarness.h"

#include <algorithm>

#include "core/types/SceneTypes.h"
#include "debug/driver/Plan.h"
#include "debug/driver/PlanRunner.h"
#include "engine/Enum.h"

namespace testing_support {

bool PlanRun::Logged(std::string_view text) const { return CountLogged(text) > 0; }

int PlanRun::CountLogged(std::string_view text) const {
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::ostream& operator<<(std::ostream& out, const PlanRun& run) {
  if (!run.refused.empty()) return out << "plan refused: " << run.refused;
  out << (run.finished ? "finished" : "not finished") << ", " << run.stepsDone << " of " << run.stepCount
      << " steps done";
  for (const std::string& f : run.failures) out << "\n  failure: " << f;
  // The driver's lines and the errors tell most of the story.
  out << "\n  log (driver lines, warnings and errors):";
  // "rror" matches both "Error" and "error" without folding case. The rfind from position 0 is a
  // prefix test.
  for (const std::string& l : run.log)
    if (l.rfind("driver:", 0) == 0 || l.find("rror") != std::string::npos) out << "\n    " << l;
  return out;
}

void PlanFixture::StartAt(const PlanStart& start) {
  StartGame();
  // Runs before any frame, so what it writes is in place when the first scene is chosen.
  if (start.prepare) start.prepare();
  if (!start.masterScene.empty()) {
    ISMS_SceneType master{};
    if (auto id = engine::EnumParse<ISMS_SceneType>(start.masterScene)) {
      master = *id;
    } else {
      std::vector<std::string> list = SceneBuildList();
      // A name outside the enum is appended to the build list and addressed by its index: added to
      // a list of 40, it becomes scene 40.
      list.push_back(start.masterScene);
      engine::SceneManager::SetBuildList(list);
      master = static_cast<ISMS_SceneType>(static_cast<int>(list.size()) - 1);
    }
    ASSERT_NE(gm(), nullptr);
    gm()->startMasterScene = master;
    gm()->startChildScene = SC_SceneType::None;
    if (!start.childScene.empty()) {
      auto child = engine::EnumParse<SC_SceneType>(start.childScene);
      ASSERT_TRUE(child.has_value()) << start.childScene;
      gm()->startChildScene = *child;
    }
  }
  if (!start.untilLoaded) {
    RunFrames(1);  // the change asked for by the start-up has begun
    return;
  }
  ASSERT_TRUE(RunUntilLoaded(120));
}

PlanRun PlanFixture::Play(std::string_view planText, double maxSeconds, std::deque<int> choices) {
  PlanRun run;
  std::string error;
  auto plan = driver::Plan::Parse(planText, "the test's plan", error);
  if (!plan) {
    run.refused = error;
    run.log = log.Texts();
    return run;
  }
  driver::PlanRunner::Settings settings;
  settings.seed = 7;
  settings.choices = std::move(choices);
  // Keeps the game alive after the last step, so the runner can still be read.
  settings.quitWhenDone = false;
  driver::PlanRunner::Install(std::move(*plan), std::move(settings));
  const int frames = static_cast<int>(maxSeconds / kFrame);
  RunUntil(
      [] {
        driver::PlanRunner* r = driver::PlanRunner::Find();
        // A vanished runner ends the wait too, instead of using up the cap.
        return !r || r->finished();
      },
      frames);
  if (driver::PlanRunner* r = driver::PlanRunner::Find()) {
    // Read before Stop, so it tells whether the plan ended within the cap; the values below are
    // read after it.
    run.finished = r->finished();
    r->Stop("the test's frame cap was reached");
    run.stepsDone = r->stepsDone();
    run.stepCount = r->stepCount();
    run.failures = r->failures();
    run.exitStatus = r->exitStatus();
  } else {
    run.failures.push_back("the plan runner was destroyed during the run");
    run.exitStatus = driver::PlanRunner::kFailedExitStatus;
  }
  run.log = log.Texts();
  return run;
}

PlanRun PlanFixture::RunPlan(std::string_view planText, const PlanStart& start, double maxSeconds,
                             std::deque<int> choices) {
  StartAt(start);
  // A failed assertion in StartAt returns only from StartAt, so it is asked for here. The text
  // fills `refused`, the first member.
  if (HasFatalFailure()) return PlanRun{"the game did not start at the given scenes"};
  return Play(planText, maxSeconds, std::move(choices));
}

}  // namespace testing_support
