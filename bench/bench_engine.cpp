// One engine frame of an empty scene and of a scene with 1,000 objects that each carry a
// per-frame component, and the CPU work of one scene change.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>


#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace {

class Spinner : public engine::Component {
 public:
  void Update() override {
    transform()->Rotate(engine::Vector3::up(), 90.0f * engine::Time::deltaTime());
  }
};

void BM_TickEmptyScene(benchmark::State& state) {
  engine::Engine::Reset();
  engine::SceneManager::CreateScene("Empty");
  for (auto _ : state) engine::Engine::Tick();
  engine::Engine::Reset();
}
BENCHMARK(BM_TickEmptyScene);

void BM_TickThousandObjects(benchmark::State& state) {
  engine::Engine::Reset();
  engine::SceneManager::CreateScene("Busy");
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
  engine::Engine::Tick();
  for (auto _ : state) engine::Engine::Tick();
  engine::Engine::Reset();
}
BENCHMARK(BM_TickThousandObjects);

// The frames of a change between two master scenes, from the request to its last step.
void BM_SceneChange(benchmark::State& state) {
  engine::Debug::SetEnabled(false);
  engine::Engine::Reset();
  // The save file goes to a scratch folder, not into the working directory.
  const auto dataDir = std::filesystem::temp_directory_path() / ("broom-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  engine::Application::SetPersistentDataPath(dataDir);
  engine::SceneManager::SetBuildList(SceneBuildList());
  engine::SceneManager::SetActiveScene(engine::SceneManager::LoadScene(GameInstance::InstanceSceneName));
  GameManager* gm = GameInstance::GameManager();
  engine::Engine::Tick();
  while (gm->IsLoading) engine::Engine::Tick();
  for (auto _ : state) {
    gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
    while (gm->IsLoading) engine::Engine::Tick();
  }
  engine::Engine::Reset();
  GameInstance::Clear();
  engine::Debug::SetEnabled(true);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// World position and rotation of the leaf of a ten-deep hierarchy whose root moves each
// time: what a collider, a camera or a racer's hand reads many times a frame.
void BM_DeepTransformRead(benchmark::State& state) {
  engine::Engine::Reset();
  engine::SceneManager::CreateScene("Deep");
  engine::Transform* parent = nullptr;
  engine::Transform* root = nullptr;
  for (int i = 0; i < 10; ++i) {
    auto* go = engine::GameObject::Create("d" + std::to_string(i), parent);
    go->transform()->SetLocalPosition({1, 0.5f, 0.25f});
    go->transform()->SetLocalEulerAngles({0, 10, 5});
    if (!root) root = go->transform();
    parent = go->transform();
  }
  float x = 0;
  for (auto _ : state) {
    root->SetLocalPosition({x += 0.001f, 0, 0});
    for (int i = 0; i < 8; ++i) {
      benchmark::DoNotOptimize(parent->position());
      benchmark::DoNotOptimize(parent->rotation());
    }
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_DeepTransformRead);

}  // namespace

namespace {

// A frame of a stage's steady effects: eight systems emitting, each keeping some twenty
// particles alive (a trail, a wand's glow, ghosts' wisps), half with lifetimes drawn between
// two values so that particles die out of birth order.
void BM_TickSteadyParticles(benchmark::State& state) {
  engine::Engine::Reset();
  engine::SceneManager::CreateScene("Sparks");
  for (int i = 0; i < 8; ++i) {
    auto* ps = engine::GameObject::Create("p" + std::to_string(i))->AddComponent<engine::ParticleSystem>();
    ps->emission.rateOverTime = 30.0f + 5.0f * static_cast<float>(i);
    ps->main.startLifetime = i % 2 == 0 ? engine::MinMaxCurve(0.6f) : engine::MinMaxCurve(0.3f, 0.9f);
    ps->main.startSize = engine::MinMaxCurve(0.1f, 0.3f);
  }
  for (int i = 0; i < 144; ++i) engine::Engine::Tick();
  for (auto _ : state) engine::Engine::Tick();
  engine::Engine::Reset();
}
BENCHMARK(BM_TickSteadyParticles);

}  // namespace
