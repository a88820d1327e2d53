// The renderer's cost per frame on map 01 with the race's HUD, the driver flying: the scene is
// played to ten seconds after the start, then frames are drawn offscreen at 1280x720 (SDL's
// offscreen driver, Mesa's software rasteriser on a machine without a GPU). "submit" is the
// CPU time of reading the scene and issuing the GL calls; "finished" waits for the picture
// too, which on the software rasteriser is the rasterising itself. The game's frame at 90 Hz
// is 11.1 ms.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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
#include "platform/render/FrameTarget.h"
#include "platform/render/GlContext.h"
#include "platform/render/SceneRenderer.h"
#include "race/scene/SingleRaceSceneManager.h"

namespace {

struct Stage {
  std::unique_ptr<platform::GlContext> gl;
  std::unique_ptr<platform::SceneRenderer> renderer;
  platform::FrameTarget target;
  std::filesystem::path dataDir;
  bool ready = false;
};

Stage& PlayedStage() {
  static std::unique_ptr<Stage> s = [] {
    auto owned = std::make_unique<Stage>();
    Stage& st = *owned;
    st.dataDir = std::filesystem::temp_directory_path() / ("broom-bench-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(st.dataDir);
    std::string error;
    st.gl = platform::GlContext::Open({false, 1280, 720, "bench"}, error);
    if (!st.gl) return owned;
    platform::SceneRenderer::Settings settings;
    settings.meshFolder = engine::Application::AssetsPath() / "meshes";
    settings.materialTable = engine::Application::AssetsPath() / "render" / "materials.json";
    st.renderer = platform::SceneRenderer::Create(settings, error);
    if (!st.renderer) return owned;
    engine::Debug::SetEnabled(false);
    engine::Engine::Reset();
    GameInstance::Clear();
    engine::Application::SetPersistentDataPath(st.dataDir);
    engine::SceneManager::SetBuildList(SceneBuildList());
    engine::SceneManager::SetActiveScene(engine::SceneManager::LoadScene(GameInstance::InstanceSceneName));
    GameManager* gm = GameInstance::GameManager();
    if (!gm) return owned;
    gm->startMasterScene = ISMS_SceneType::MS_SinglePlayer_Gameplay_en_US;
    gm->startChildScene = SC_SceneType::SC_SinglePlayer_Map_01;
    FlightAutopilot::Install(7);
    SingleRaceSceneManager* race = nullptr;
    for (int i = 0; i < 120 * 72 && !(race && race->isRaceStart); ++i) {
      engine::Engine::Tick();
      race = engine::FindObjectOfType<SingleRaceSceneManager>();
    }
    if (!race || !race->isRaceStart) return owned;
    engine::Engine::TickFrames(10 * 72);
    st.target.Ensure(1280, 720, 1);
    // The first frames read the pictures and rasterise the glyphs: once per run, not per frame.
    for (int i = 0; i < 2; ++i) st.renderer->Render(st.target, {platform::EyeView{}});
    glFinish();
    st.ready = true;
    return owned;
  }();
  return *s;
}

void BM_RenderMap01(benchmark::State& state, bool finish) {
  Stage& s = PlayedStage();
  if (!s.ready) {
    state.SkipWithError("map 01 could not be played or no GL context");
    return;
  }
  for (auto _ : state) {
    s.renderer->Render(s.target, {platform::EyeView{}});
    if (finish) glFinish();
  }
  state.counters["meshes"] = s.renderer->stats().meshes;
  state.counters["sprites"] = s.renderer->stats().sprites;
  state.counters["glyphs"] = s.renderer->stats().glyphs;
  state.counters["ribbons"] = s.renderer->stats().ribbons;
  state.counters["particles"] = s.renderer->stats().particles;
}
BENCHMARK_CAPTURE(BM_RenderMap01, submit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderMap01, finished, true)->Unit(benchmark::kMillisecond);

}  // namespace
