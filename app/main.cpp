// The game executable. Without a display it runs headless: start-up, the first scene
// change, then a bounded number of game seconds, writing the developer log to stdout.
//
// Exit status: 0 after a run whose progress was saved; 2 for a refused command line, plan or
// data folder (nothing touched, nothing made); 1 when the game could not run, its save could
// not be read, or its save could not be written; 3 when the driver's plan failed a step or did
// not finish in the run's time.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "core/save/SaveDataManager.h"
#include "core/save/SaveFileIO.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "debug/driver/BuiltInPlans.h"
#include "debug/driver/PlanRunner.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/LogConsole.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/jobs/JobSystem.h"
#include "engine/net/NetworkService.h"
#include "engine/vr/VRRuntime.h"
#ifdef BROOM_OUTPUTS_MODULE
#include "app/OutputsModule.h"
#endif

namespace {

[[noreturn]] void Refuse(const std::string& message) {
  std::fprintf(stderr, "broom: %s\n", message.c_str());
  app::PrintUsage(stderr);
  std::exit(2);
}

[[noreturn]] void RefuseDataFolder(const std::string& message) {
  std::fprintf(stderr, "broom: %s\n", message.c_str());
  std::exit(2);
}

// The developer log on stdout; its colour tags as colours on a terminal, stripped elsewhere.
void ShowLogOnConsole() {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  engine::Debug::AddSink([terminal](const engine::LogLine& line) {
    const char* level = line.level == engine::LogLevel::Info ? "info" : line.level == engine::LogLevel::Warning ? "warn" : "error";
    std::printf("[%7.3f] %-5s %s\n", engine::Time::unscaledTime(), level,
                engine::ConsoleText(line.text, terminal).c_str());
    std::fflush(stdout);
  });
}

// What a stage played in this run came to, read from the race before the game is torn down.
struct StageOutcome {
  bool played = false;
  bool finished = false;
  bool hunt = false;
  int stage = 0;
  int place = 0;
  double seconds = 0;
};

// Updates `o` from the stage now loaded, if any; a stage left afterwards (the driver goes on
// to the next screen) keeps what was last read.
void ReadStageOutcome(StageOutcome& o) {
  auto* race = engine::FindObjectOfType<SingleRaceSceneManager>();
  if (!race || race->stageIDNum <= 0) return;
  o.played = true;
  o.stage = race->stageIDNum;
  o.finished = race->isRaceEnd;
  o.hunt = race->currentSingleRaceType == SingleRaceSceneManager::SingleRaceType::HUNT;
  // As the result board shows it: each lap cut to hundredths, then summed.
  o.place = 0;
  o.seconds = 0;
  for (float lap : race->playerLapTimeArray) o.seconds += std::floor(static_cast<double>(lap) * 100.0) / 100.0;
  for (std::size_t i = 0; i < race->rankList.size(); ++i)
    if (race->rankList[i] == "player") o.place = static_cast<int>(i) + 1;
}

std::string Ordinal(int n) {
  const int tens = n % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// The run's last lines: the stage's result in plain words in the run's language, then where the
// save went.
void PrintSummary(const StageOutcome& o, const std::array<std::int32_t, 2>& before,
                  const std::array<std::int32_t, 2>& after, bool saved, const std::string& savePath) {
  const bool ja = engine::Application::SystemLanguage() == engine::Application::kLanguageJapanese;
  // What the run earned less what it spent in the shop: a campaign both earns and buys, so the
  // change is what the summary can say truthfully.
  const long points = static_cast<long>(after[0]) - before[0];
  const long stones = static_cast<long>(after[1]) - before[1];
  if (o.played && o.finished) {
    if (ja) {
      if (o.hunt) std::printf("ステージ%d をクリアしました。タイム %.2f 秒。\n", o.stage, o.seconds);
      else std::printf("ステージ%d をゴールしました。%d 位、タイム %.2f 秒。\n", o.stage, o.place, o.seconds);
      std::printf("今回の増減：オンポ %+ld、魔法石 %+ld。所持：オンポ %d、魔法石 %d。\n", points, stones, after[0], after[1]);
    } else {
      if (o.hunt) std::printf("Stage %d cleared in %.2f s.\n", o.stage, o.seconds);
      else std::printf("Stage %d finished in %s place, in %.2f s.\n", o.stage, Ordinal(o.place).c_str(), o.seconds);
      std::printf("Change this run: %+ld points and %+ld magic stones; now held: %d points and %d magic stones.\n", points,
                  stones, after[0], after[1]);
    }
  } else if (o.played) {
    if (ja) std::printf("ステージ%d は時間内に終わりませんでした（--seconds を増やしてください）。\n", o.stage);
    else std::printf("Stage %d did not end in the time given (raise --seconds).\n", o.stage);
  }
  if (saved) {
    if (ja) std::printf("セーブ先：%s\n", savePath.c_str());
    else std::printf("The game was saved in %s\n", savePath.c_str());
  }
  std::fflush(stdout);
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

  // The folder is proven able to hold a save before anything is read there, so that a run never
  // plays a whole session only to say at its end that progress is lost.
  if (!app::PrepareDataFolder(*plan, error)) RefuseDataFolder(error);
  if (!app::PrepareCaptureFolder(*plan, error)) RefuseDataFolder(error);

  // One game per data folder, for as long as it runs: a second one would write the same save.
  save_io::FolderLock lock;
  std::string why;
  switch (lock.Acquire(plan->dataDir, &why)) {
    case save_io::FolderLock::Result::Locked:
      // Only the lock holder may clear what a killed run left: no other write can be running.
      save_io::RemoveLeftoverTemporaries(plan->dataDir / "data.bin");
      break;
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
  engine::NetworkService::SetServerAddress(options->onlineServer);

  ShowLogOnConsole();

  // The window and screenshots, sound and the headset, only when asked for: a missing display,
  // driver, sound device or headset leaves the run without it with one line saying so; a shader
  // that does not compile ends it.
#ifdef BROOM_OUTPUTS_MODULE
  std::unique_ptr<platform::Outputs> outputs;
  if (app::Viewed(*options) || options->audio || options->xr) {
    std::string why;
    platform::StartOutputsFunction start = app::LoadOutputsModule(why);
    if (!start) {
      std::fprintf(stderr, "broom: the window, sound and headset backends cannot be loaded (%s); the run goes on without\n",
                   why.c_str());
    } else {
      platform::OutputRequest request;
      request.view = app::Viewed(*options);
      request.window = options->window;
      request.sideBySide = options->sideBySide;
      request.captureFolder = plan->captureDir;
      request.captureEvery = options->captureEvery;
      request.audio = options->audio;
      request.xr = options->xr;
      request.assetsFolder = engine::Application::AssetsPath();
      request.renderScale = [] { return engine::VRRuntime::eyeTextureResolutionScale(); };
      request.samples = [] {
        GameManager* gm = GameInstance::GameManager();
        return gm ? gm->qyxPipeline.msaaSampleCount : 1;
      };
      std::vector<std::string> notes;
      const bool started = start(request, outputs, notes, why);
      for (const std::string& note : notes) std::fprintf(stderr, "broom: %s\n", note.c_str());
      if (!started) {
        std::fprintf(stderr, "broom: %s\n", why.c_str());
        return 1;
      }
    }
  }
#else
  if (app::Viewed(*options))
    std::fprintf(stderr, "broom: this build has no window or screenshot backend (its packages were missing); the run goes on headless\n");
  if (options->audio || options->xr)
    std::fprintf(stderr, "broom: this build has no sound or headset backend (its packages were missing); the run goes on without\n");
#endif

  engine::SceneManager::SetBuildList(plan->buildList);
  engine::Scene* instance = engine::SceneManager::LoadScene(GameInstance::InstanceSceneName);
  if (!instance) {
    std::fprintf(stderr, "broom: the instance scene could not be loaded from %s\n",
                 (engine::Application::AssetsPath() / "scenes").string().c_str());
    return 1;
  }
  engine::SceneManager::SetActiveScene(instance);
  std::array<std::int32_t, 2> currencyAtStart{0, 0};
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    if (save->SaveFileUnreadable()) {
      std::fprintf(stderr,
                   "broom: the save %s is there but cannot be read (see the log above); it is left as it is. "
                   "Give it read permission, or give another --data-dir\n",
                   save->SaveFilePath().c_str());
      engine::Engine::Reset();
      GameInstance::Clear();
      return 1;
    }
    if (save->CurrentGameData()) currencyAtStart = {save->CurrentGameData()->ombrahavenPoint, save->CurrentGameData()->magicStone};
  }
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
  StageOutcome outcome;
  // A window, and --realtime, hold the frames to the wall clock.
  std::optional<app::FramePacer> pacer;
  if (options->window || options->realtime) pacer.emplace(frame);
  for (; ran < frames && !engine::Application::QuitRequested(); ++ran) {
    engine::Engine::Tick(frame);
    if (pacer) pacer->Wait();
    if (ran % 36 == 0) ReadStageOutcome(outcome);
  }

  // The last save, whose result decides the exit status: a player must not believe progress
  // was kept when it was not.
  bool saved = false;
  std::array<std::int32_t, 2> currencyAtEnd = currencyAtStart;
  std::string savePath;
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    save->Save();
    saved = save->LastSaveSucceeded();
    save->AutoSave = false;  // just saved; the end of the application need not write again
    savePath = save->SaveFilePath();
    if (save->CurrentGameData()) currencyAtEnd = {save->CurrentGameData()->ombrahavenPoint, save->CurrentGameData()->magicStone};
  }
  ReadStageOutcome(outcome);
  std::printf("broom: ran %ld frames (%.2f s of game time)\n", ran, ran * frame);
  int driven = 0;
  if (runner) {
    driver::PlanRunner* live = driver::PlanRunner::Find();
    if (live) live->Stop("the run's time is up (--seconds)");
    driven = live ? live->exitStatus() : driver::PlanRunner::kFailedExitStatus;
  }
  PrintSummary(outcome, currencyAtStart, currencyAtEnd, saved, savePath);
#ifdef BROOM_OUTPUTS_MODULE
  outputs.reset();
#endif
  engine::Engine::Reset();
  GameInstance::Clear();
  if (!saved) {
    std::fprintf(stderr, "broom: the game could not be saved in %s (see the log above); progress is lost\n",
                 plan->dataDir.string().c_str());
    return 1;
  }
  return driven;
}
