// Physics queries and steps at the scale of a course: a pointer ray and a sphere cast among
// many colliders, and one fixed step with a few moving bodies among many trigger rings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// `count` colliders of all three kinds on a grid in front of the origin, each under a parent
// so that world poses are derived as in a real scene.
void BuildField(int count, bool triggers) {
  Engine::Reset();
  SceneManager::CreateScene("Field");
  GameObject* root = GameObject::Create("Root");
  for (int i = 0; i < count; ++i) {
    GameObject* group = GameObject::Create("g" + std::to_string(i), root->transform());
    group->transform()->SetLocalPosition({float(i % 20) * 3.0f - 30.0f, float((i / 20) % 20) * 3.0f - 30.0f,
                                          20.0f + float(i / 400) * 3.0f});
    GameObject* go = GameObject::Create("c", group->transform());
    go->transform()->SetLocalEulerAngles({0, float(i * 7 % 360), 0});
    Collider* c;
    switch (i % 3) {
      case 0: c = go->AddComponent<SphereCollider>(); break;
      case 1: c = go->AddComponent<BoxCollider>(); break;
      default: c = go->AddComponent<CapsuleCollider>(); break;
    }
    c->isTrigger = triggers;
  }
}

void BM_Raycast(benchmark::State& state) {
  BuildField(static_cast<int>(state.range(0)), false);
  RaycastHit hit;
  int n = 0;
  for (auto _ : state) {
    Vector3 dir{float(n % 13) * 0.05f - 0.3f, float(n % 7) * 0.05f - 0.15f, 1.0f};
    benchmark::DoNotOptimize(Physics::Raycast({0, 0, 0}, dir, hit, 100.0f));
    ++n;
  }
  Engine::Reset();
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1000);

void BM_SphereCast(benchmark::State& state) {
  BuildField(static_cast<int>(state.range(0)), false);
  RaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(Physics::SphereCast({0.5f, 0.5f, 0}, 0.3f, {0, 0, 1}, hit, 100.0f));
  Engine::Reset();
}
BENCHMARK(BM_SphereCast)->Arg(1000);

// Four racers flying through a field of trigger volumes.
void BM_FixedStepWithTriggers(benchmark::State& state) {
  BuildField(static_cast<int>(state.range(0)), true);
  for (int i = 0; i < 4; ++i) {
    GameObject* racer = GameObject::Create("racer" + std::to_string(i));
    racer->transform()->SetPosition({float(i) * 3.0f - 6.0f, 0, 0});
    auto* rb = racer->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 30};
    racer->AddComponent<CapsuleCollider>();
  }
  for (auto _ : state) Physics::Simulate(1.0f / 72.0f);
  Engine::Reset();
}
BENCHMARK(BM_FixedStepWithTriggers)->Arg(100)->Arg(1000);

}  // namespace

// ---- A course-sized field ------------------------------------------------------------------
//
// Colliders spread over a flat course at a fixed density (one every 4 m on a grid, four
// layers high), each under a parent as in a real scene, so that more colliders mean a larger
// course, not a denser one. A query of fixed length then meets about the same number of
// colliders at any size, and its cost should grow only with the depth of the broad phase.

namespace {

constexpr float kSpacing = 4.0f;
constexpr int kLayers = 4;

int CourseSide(int count) { return static_cast<int>(std::ceil(std::sqrt(count / double(kLayers)))); }

void BuildCourse(int count, bool triggers) {
  Engine::Reset();
  SceneManager::CreateScene("Course");
  GameObject* root = GameObject::Create("Course");
  const int side = CourseSide(count);
  for (int i = 0; i < count; ++i) {
    const int layer = i % kLayers, cell = i / kLayers;
    GameObject* group = GameObject::Create("g" + std::to_string(i), root->transform());
    group->transform()->SetLocalPosition({float(cell % side) * kSpacing, float(layer) * kSpacing,
                                          float(cell / side) * kSpacing});
    GameObject* go = GameObject::Create("c", group->transform());
    go->transform()->SetLocalEulerAngles({0, float(i * 7 % 360), 0});
    Collider* c;
    switch (i % 3) {
      case 0: c = go->AddComponent<SphereCollider>(); break;
      case 1: c = go->AddComponent<BoxCollider>(); break;
      default: c = go->AddComponent<CapsuleCollider>(); break;
    }
    c->isTrigger = triggers;
  }
  // The course was loaded a frame ago, as in the game.
  Engine::Tick();
}

// The middle of the course, between four columns of colliders.
Vector3 CourseMiddle(int count) {
  const float half = float(CourseSide(count) / 2) * kSpacing;
  return {half + kSpacing * 0.5f, kSpacing * 1.5f, half + kSpacing * 0.5f};
}

// A 60 m ray along a gap of the grid, level with a layer of colliders: it passes some thirty
// of them within two metres and hits none.
void BM_CourseRayMiss(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildCourse(count, false);
  const Vector3 origin = CourseMiddle(count) - Vector3{0, kSpacing * 0.5f, 30};
  RaycastHit hit;
  if (Physics::Raycast(origin, {0, 0, 1}, hit, 60.0f)) state.SkipWithError("the ray should miss");
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(origin, {0, 0, 1}, hit, 60.0f));
  Engine::Reset();
}
BENCHMARK(BM_CourseRayMiss)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A 60 m ray that ends on a collider a few metres away.
void BM_CourseRayHit(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildCourse(count, false);
  // On a column and a layer, half way between two rows, looking back at the nearer one.
  const Vector3 origin = CourseMiddle(count) + Vector3{-kSpacing * 0.5f, -kSpacing * 0.5f, 0};
  RaycastHit hit;
  if (!Physics::Raycast(origin, {0, 0, -1}, hit, 60.0f)) state.SkipWithError("the ray should hit");
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(origin, {0, 0, -1}, hit, 60.0f));
  Engine::Reset();
}
BENCHMARK(BM_CourseRayHit)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A sphere of 0.5 m swept 30 m along the same kind of gap.
void BM_CourseSphereCast(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildCourse(count, false);
  const Vector3 origin = CourseMiddle(count) - Vector3{0, kSpacing * 0.5f, 15};
  RaycastHit probe;
  if (Physics::SphereCast(origin, 0.5f, {0, 0, 1}, probe, 30.0f)) state.SkipWithError("the sphere should pass");
  RaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(Physics::SphereCast(origin, 0.5f, {0, 0, 1}, hit, 30.0f));
  Engine::Reset();
}
BENCHMARK(BM_CourseSphereCast)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// 64 moving bodies with trigger spheres (racers, partners, ghosts and bullets) crossing a
// course of trigger volumes; one fixed step each iteration.
void BM_CourseFixedStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildCourse(count, true);
  const Vector3 middle = CourseMiddle(count);
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 64; ++i) {
    GameObject* mover = GameObject::Create("mover" + std::to_string(i));
    mover->transform()->SetPosition(middle + Vector3{float(i % 8) * 3.0f - 12.0f, float(i / 8 % 4) * 2.0f - 4.0f, 0});
    auto* rb = mover->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {float(i % 5) - 2.0f, 0, 30};
    mover->AddComponent<SphereCollider>()->isTrigger = true;
    bodies.push_back(rb);
  }
  int step = 0;
  for (auto _ : state) {
    Physics::Simulate(1.0f / 72.0f);
    // Every two seconds of flight the movers go back, so they stay inside the course.
    if (++step % 144 == 0)
      for (Rigidbody* rb : bodies) rb->transform()->SetPosition(rb->transform()->position() - Vector3{0, 0, 60});
  }
  Engine::Reset();
}
BENCHMARK(BM_CourseFixedStep)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
