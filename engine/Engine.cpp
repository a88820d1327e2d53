#include "engine/Engine.h"

#include <algorithm>
#include <map>

#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/detail/World.h"

namespace engine {
namespace {

struct System {
  int id;
  Phase phase;
  std::string name;
  std::function<void()> step;
  std::function<void()> reset;
};

struct LoopState {
  std::vector<System> systems;
  int nextId = 1;
  Phase phase = Phase::Cleanup;
  double fixedAccumulator = 0;
};
LoopState& Loop() {
  static LoopState s;
  return s;
}

void RunSystems(Phase phase) {
  auto& loop = Loop();
  loop.phase = phase;
  // Index loop over a list that only grows at start-up; removal marks the step empty.
  for (size_t i = 0; i < loop.systems.size(); ++i) {
    if (loop.systems[i].phase != phase || !loop.systems[i].step) continue;
    auto step = loop.systems[i].step;
    try {
      step();
    } catch (const std::exception& e) {
      Debug::LogError(loop.systems[i].name + ": " + e.what());
    }
  }
}

void SortRunning() {
  auto& w = detail::TheWorld();
  if (!w.runningNeedsSort) return;
  std::stable_sort(w.running.begin(), w.running.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    Component* x = a.get();
    Component* y = b.get();
    if (!x || !y) return x != nullptr && y == nullptr;
    int ox = x->ExecutionOrder(), oy = y->ExecutionOrder();
    if (ox != oy) return ox < oy;
    return x->lifeState().sequence < y->lifeState().sequence;
  });
  w.runningNeedsSort = false;
}

void RunStartPhase() {
  auto& w = detail::TheWorld();
  Loop().phase = Phase::Start;
  // Components ready to start, by execution order then creation order. A Start() may add
  // components; those that are ready start in this same phase.
  for (int pass = 0; pass < 16 && !w.pendingStart.empty(); ++pass) {
    std::vector<Ref<Component>> batch;
    std::vector<Ref<Component>> waiting;
    for (auto& r : w.pendingStart) {
      Component* c = r.get();
      if (!c || c->lifeState().destroyed) continue;
      if (c->isActiveAndEnabled() && c->lifeState().awoken) batch.push_back(r);
      else waiting.push_back(r);
    }
    w.pendingStart = std::move(waiting);
    if (batch.empty()) break;
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
      if (oa != ob) return oa < ob;
      return a->lifeState().sequence < b->lifeState().sequence;
    });
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c || !c->isActiveAndEnabled() || c->lifeState().started) continue;
      c->lifeState().started = true;
      detail::SafeCall(c, "Start", [&] { c->Start(); });
      w.running.push_back(r);
      w.runningNeedsSort = true;
    }
  }
  SortRunning();
}

template <class F>
void CallRunning(const char* what, F&& call) {
  auto& w = detail::TheWorld();
  // The list does not change during the phase (see detail::World).
  const size_t n = w.running.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = w.running[i].get();
    if (!c || c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
    detail::SafeCall(c, what, [&] { call(c); });
  }
}

void Cleanup() {
  Loop().phase = Phase::Cleanup;
  detail::ProcessPendingDestroy();
  auto& w = detail::TheWorld();
  std::erase_if(w.running, [](const Ref<Component>& r) { return !r; });
  std::erase_if(w.pendingStart, [](const Ref<Component>& r) { return !r; });
}

}  // namespace

void Engine::Tick(double frameSeconds) {
  auto& t = Time::state();
  t.frameCount++;
  t.unscaledDelta = frameSeconds;
  t.delta = frameSeconds * t.timeScale;
  t.frameDelta = t.delta;
  t.unscaledTime += frameSeconds;
  t.time += t.delta;

  RunSystems(Phase::PlatformInput);
  RunStartPhase();

  auto& loop = Loop();
  loop.phase = Phase::FixedStep;
  loop.fixedAccumulator += t.delta;
  int steps = 0;
  const double fixed = t.fixedDelta;
  while (fixed > 0 && loop.fixedAccumulator + 1e-9 >= fixed && steps < 8) {
    loop.fixedAccumulator -= fixed;
    ++steps;
    t.inFixed = true;
    t.delta = fixed;
    CallRunning("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    RunSystems(Phase::FixedStep);
    t.inFixed = false;
    t.delta = t.frameDelta;
  }
  if (steps == 8) loop.fixedAccumulator = 0;  // do not spiral after a long stall

  loop.phase = Phase::Update;
  CallRunning("Update", [](Component* c) { c->Update(); });
  RunSystems(Phase::Update);
  RunSystems(Phase::Tweens);
  RunSystems(Phase::Timers);

  loop.phase = Phase::Routines;
  SceneManager::ProcessOperations();
  Scheduler::RunRoutinesPhase();
  RunSystems(Phase::Routines);

  loop.phase = Phase::LateUpdate;
  CallRunning("LateUpdate", [](Component* c) { c->LateUpdate(); });
  RunSystems(Phase::LateUpdate);

  loop.phase = Phase::EndOfFrame;
  Scheduler::RunEndOfFramePhase();
  RunSystems(Phase::EndOfFrame);
  RunSystems(Phase::AfterEndOfFrame);
  RunSystems(Phase::AudioDrain);
  RunSystems(Phase::Render);
  Cleanup();
  RunSystems(Phase::Cleanup);
}

void Engine::TickFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Engine::Reset() {
  detail::DestroyAllObjects();
  Scheduler::Reset();
  SceneManager::Reset();
  Prefab::ClearCache();
  for (auto& s : Loop().systems)
    if (s.reset) s.reset();
  Scheduler::Reset();
  Loop().fixedAccumulator = 0;
  Time::state() = Time::State{};
}

int Engine::AddSystem(Phase phase, std::string name, std::function<void()> step, std::function<void()> reset) {
  auto& loop = Loop();
  int id = loop.nextId++;
  loop.systems.push_back(System{id, phase, std::move(name), std::move(step), std::move(reset)});
  return id;
}

int Engine::InsertStepFirst(Phase phase, std::string name, std::function<void()> step) {
  auto& loop = Loop();
  int id = loop.nextId++;
  auto at = std::find_if(loop.systems.begin(), loop.systems.end(), [phase](const System& s) { return s.phase == phase; });
  loop.systems.insert(at, System{id, phase, std::move(name), std::move(step), nullptr});
  return id;
}

void Engine::RemoveSystem(int id) {
  for (auto& s : Loop().systems)
    if (s.id == id) {
      s.step = nullptr;
      s.reset = nullptr;
    }
}

Phase Engine::CurrentPhase() { return Loop().phase; }

void Engine::SetApplicationPaused(bool paused) {
  // Handles: a handler may destroy other components at once.
  std::vector<Ref<Component>> all;
  for (Component* c : FindObjectsOfType<Component>(true)) all.emplace_back(c);
  for (auto& r : all)
    if (Component* c = r.get(); c && c->lifeState().awoken)
      detail::SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
  // Handles: a handler may destroy other components at once.
  std::vector<Ref<Component>> all;
  for (Component* c : FindObjectsOfType<Component>(true)) all.emplace_back(c);
  for (auto& r : all)
    if (Component* c = r.get(); c && c->lifeState().awoken)
      detail::SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

}  // namespace engine
