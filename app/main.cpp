// The game executable. Without a display it runs headless: start-up, the first scene
// change, then a bounded number of game seconds, writing the developer log to stdout.
//
// Exit status: 0 after a run whose progress was saved; 2 for a refused command line or plan
// (nothing touched); 1 when the game could not run or its save could not be written; 3 when
// the driver's plan failed a step or did not finish in the run's time.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "core/save/SaveDataManager.h"
#include "core/save/SaveFileIO.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "debug/driver/BuiltInPlans.h"
#include "debug/driver/PlanRunner.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/jobs/JobSystem.h"
#include "engine/vr/VRRuntime.h"

namespace {

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "broom: %s\n", message.c_str());
  app::PrintUsage(stderr);
  std::exit(2);
}

int LanguageFromLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::string(v).rfind("ja", 0) == 0 ? engine::Application::kLanguageJapanese
                                                           : engine::Application::kLanguageEnglish;
  }
  return engine::Application::kLanguageEnglish;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) Refuse(error);
  if (options->help) {
    app::PrintUsage(stdout);
    return 0;
  }
  auto plan = app::Check(*options, error);
  if (!plan) Refuse(error);
  for (const std::string& w : plan->warnings) std::fprintf(stderr, "broom: warning: %s\n", w.c_str());

  // The driver's plan is read whole now: a malformed one is refused before anything runs.
  std::optional<driver::Plan> drive;
  if (!options->planFile.empty()) {
    drive = driver::Plan::ReadFile(options->planFile, error);
  } else if (options->campaign) {
    drive = driver::Plan::Parse(driver::CampaignPlanText(), driver::kCampaignPlanName, error);
  } else if (options->autopilot) {
    drive = driver::Plan::Parse(driver::PlayWhatComesPlanText(), driver::kPlayWhatComesPlanName, error);
  }
  if (app::Driven(*options) && !drive) Refuse(options->planFile.empty() ? "the built-in plan: " + error : error);

  // One game per data folder, for as long as it runs: a second one would write the same save.
  // The folder is made if it is missing; one that cannot be made or locked still lets the game
  // run, and the save's own errors say what went wrong.
  std::error_code ec;
  std::filesystem::create_directories(plan->dataDir, ec);
  save_io::FolderLock lock;
  std::string why;
  switch (lock.Acquire(plan->dataDir, &why)) {
    case save_io::FolderLock::Result::Locked: break;
    case save_io::FolderLock::Result::Busy:
      std::fprintf(stderr, "broom: the data folder %s; close that game first (or give another --data-dir)\n",
                   why.c_str());
      return 1;
    case save_io::FolderLock::Result::Failed:
      std::fprintf(stderr, "broom: warning: the data folder cannot be locked (%s)\n", why.c_str());
      break;
  }

  engine::Application::SetPersistentDataPath(plan->dataDir);
  engine::Application::SetSystemLanguage(options->language.value_or(LanguageFromLocale()));
  if (options->headsetCode) engine::VRRuntime::SetSystemHeadsetCode(*options->headsetCode);
  if (options->jobs) engine::JobSystem::SetWorkerCount(*options->jobs);

  engine::Debug::AddSink([](const engine::LogLine& line) {
    const char* level = line.level == engine::LogLevel::Info ? "info" : line.level == engine::LogLevel::Warning ? "warn" : "error";
    std::printf("[%7.3f] %-5s %s\n", engine::Time::unscaledTime(), level, line.text.c_str());
    std::fflush(stdout);
  });

  engine::SceneManager::SetBuildList(plan->buildList);
  engine::Scene* instance = engine::SceneManager::LoadScene(GameInstance::InstanceSceneName);
  if (!instance) {
    std::fprintf(stderr, "broom: the instance scene could not be loaded from %s\n",
                 (engine::Application::AssetsPath() / "scenes").string().c_str());
    return 1;
  }
  engine::SceneManager::SetActiveScene(instance);
  if (GameManager* gm = GameInstance::GameManager()) {
    if (plan->master) {
      gm->startMasterScene = *plan->master;
      gm->startChildScene = plan->child.value_or(SC_SceneType::None);
    }
  }

  driver::PlanRunner* runner = nullptr;
  if (drive) {
    driver::PlanRunner::Settings settings;
    settings.seed = options->seed;
    settings.choices.assign(options->choices.begin(), options->choices.end());
    runner = driver::PlanRunner::Install(std::move(*drive), std::move(settings));
  }

  // The timeline's times count from here, the first frame of play.
  if (plan->timeline) plan->timeline->Play();

  const double frame = engine::Engine::kDefaultFrameTime;
  // A plan runs until it ends; --seconds, when given, still caps it.
  const double seconds = runner && !options->secondsGiven ? 86400.0 : options->seconds;
  const long frames = static_cast<long>(seconds / frame + 0.5);
  long ran = 0;
  for (; ran < frames && !engine::Application::QuitRequested(); ++ran) engine::Engine::Tick(frame);

  // The last save, whose result decides the exit status: a player must not believe progress
  // was kept when it was not.
  bool saved = false;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    save->Save();
    saved = save->LastSaveSucceeded();
    save->AutoSave = false;  // just saved; the end of the application need not write again
  }
  std::printf("broom: ran %ld frames (%.2f s of game time)\n", ran, ran * frame);
  int driven = 0;
  if (runner) {
    driver::PlanRunner* live = driver::PlanRunner::Find();
    if (live) live->Stop("the run's time is up (--seconds)");
    driven = live ? live->exitStatus() : driver::PlanRunner::kFailedExitStatus;
  }
  engine::Engine::Reset();
  GameInstance::Clear();
  if (!saved) {
    std::fprintf(stderr, "broom: the game could not be saved in %s (see the log above); progress is lost\n",
                 plan->dataDir.string().c_str());
    return 1;
  }
  return driven;
}
