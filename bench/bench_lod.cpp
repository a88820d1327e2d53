// One level-of-detail computation of the scenery grid (what its background job runs once
// per cycle), for map-sized grids, on the calling thread and as a background job.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/Camera.h"
#include "flight/scenery/LODManager.h"

using namespace engine;

namespace {

struct GridScene {
  LODManager* grid = nullptr;
  Camera* camera = nullptr;
  explicit GridScene(int x, int y, int z) {
    Engine::Reset();
    GameObject* cam = GameObject::Create("CenterEyeAnchor");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({x * 25.0f, 40, z * 25.0f});  // a quarter into the map, 40 up
    cam->transform()->SetEulerAngles({10, 30, 0});
    camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 90;
    grid = GameObject::Create("LODManager")->AddComponent<LODManager>();
    grid->gridSplitX = x;
    grid->gridSplitY = y;
    grid->gridSplitZ = z;
    grid->gridSize = 50;
    grid->lod0Length = 1;
    grid->lod1Length = 3;
    grid->lod2Length = 6;
    grid->Init();
  }
  ~GridScene() { Engine::Reset(); }
};

// Cells per axis: a 2 km square map of 50-unit cells, 6 layers high, and a larger one.
void Args(benchmark::internal::Benchmark* b) {
  b->Args({20, 4, 20})->Args({40, 6, 40})->Args({100, 10, 100});
}

void BM_LODComputation(benchmark::State& state) {
  GridScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  auto planes = scene.camera->FrustumPlanes();
  auto player = scene.grid->PlayerGrid(scene.camera->transform()->position());
  for (auto _ : state) {
    scene.grid->CalculateLOD(planes, player);
    benchmark::DoNotOptimize(scene.grid->IsLodChanged);
  }
  state.SetItemsProcessed(state.iterations() * scene.grid->CellCount());
}
BENCHMARK(BM_LODComputation)->Apply(Args)->Unit(benchmark::kMicrosecond);

// The same computation started as the grid's background job and waited for.
void BM_LODBackgroundJob(benchmark::State& state) {
  GridScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  auto planes = scene.camera->FrustumPlanes();
  auto player = scene.grid->PlayerGrid(scene.camera->transform()->position());
  for (auto _ : state) {
    JobHandle h = JobSystem::ScheduleBackground([&] { scene.grid->CalculateLOD(planes, player); });
    h.Complete();
  }
  state.SetItemsProcessed(state.iterations() * scene.grid->CellCount());
}
BENCHMARK(BM_LODBackgroundJob)->Apply(Args)->Unit(benchmark::kMicrosecond);

}  // namespace
