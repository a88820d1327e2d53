// Physics queries and steps at the scale of a course: a pointer ray and a sphere cast among
// many colliders, and one fixed step with a few moving bodies among many trigger rings.
#include <benchmark/benchmark.h>

#include <string>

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
