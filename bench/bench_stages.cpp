// Steady frames of whole stages, the driver at the controls: map 05's race and the hunt on
// map 06, each scene loaded once, the frames timed from ten seconds after the start (the
// countdown is over, the first ghosts are out). With no workers (0) and with a pool of
// three; "allocs/frame" counts the heap allocations of a timed frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "debug/FlightAutopilot.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/jobs/JobSystem.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "tests/debug/CountingAllocator.h"

namespace {

constexpr double kWarmSeconds = 10.0;
constexpr int kFrames = 1000;

// Plays `map` up to its steady frames; nullptr when it does not get there.
SingleRaceSceneManager* PlayToSteadyFrames(SC_SceneType map, const std::filesystem::path& dataDir) {
  engine::Debug::SetEnabled(false);
  engine::Engine::Reset();
  GameInstance::Clear();
  engine::Application::SetPersistentDataPath(dataDir);
  engine::SceneManager::SetBuildList(SceneBuildList());
  engine::SceneManager::SetActiveScene(engine::SceneManager::LoadScene(GameInstance::InstanceSceneName));
  GameManager* gm = GameInstance::GameManager();
  if (!gm) return nullptr;
  gm->startMasterScene = ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US;
  gm->startChildScene = map;
  FlightAutopilot::Install(7);
  const int limit = static_cast<int>(120 / engine::Engine::kDefaultFrameTime);
  SingleRaceSceneManager* race = nullptr;
  int i = 0;
  for (; i < limit && !(race && race->isRaceStart); ++i) {
    engine::Engine::Tick();
    race = engine::FindObjectOfType<SingleRaceSceneManager>();
  }
  if (!race || !race->isRaceStart) return nullptr;
  engine::Engine::TickFrames(static_cast<int>(kWarmSeconds / engine::Engine::kDefaultFrameTime));
  return race;
}

// One timed frame, on its own so that a profiler can be told to look at these frames only
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame() { engine::Engine::Tick(); }

void BM_StageFrame(benchmark::State& state, SC_SceneType map) {
  const int saved = engine::JobSystem::WorkerCount();
  engine::JobSystem::SetWorkerCount(static_cast<int>(state.range(0)));
  const auto dataDir = std::filesystem::temp_directory_path() / ("broom-bench-stage-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  SingleRaceSceneManager* race = PlayToSteadyFrames(map, dataDir);
  if (!race) {
    state.SkipWithError("the stage did not start");
  } else {
    const auto before = testing_support::AllocationCount();
    for (auto _ : state) TimedFrame();
    const auto allocations = testing_support::AllocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (race->isRaceEnd) state.SkipWithError("the stage ended inside the timed frames");
  }
  engine::Engine::Reset();
  GameInstance::Clear();
  engine::Debug::SetEnabled(true);
  engine::JobSystem::SetWorkerCount(saved);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

BENCHMARK_CAPTURE(BM_StageFrame, Map05Race, SC_SceneType::SC_SinglePlayer_Map_05)
    ->ArgName("workers")->Arg(0)->Arg(3)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageFrame, Map06Hunt, SC_SceneType::SC_SinglePlayer_Map_06_Hunt)
    ->ArgName("workers")->Arg(0)->Arg(3)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
