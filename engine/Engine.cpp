#include "engine/Engine.h"

#include <algorithm>
#include <map>

#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/detail/World.h"

namespace engine {
namespace {

constexpr int kPhaseCount = static_cast<int>(Phase::Cleanup) + 1;
// Where a step stands in its phase: first steps (newest first), engine systems in their
// declared order, then game steps in the order they were added.
constexpr long long kGameStepRank = 1'000'000;

struct System {
  int id;
  long long rank;
  std::string name;
  std::function<void()> step;
  std::function<void()> reset;
};

// The steps are the process's: every world runs the same ones.
struct Systems {
  std::vector<std::unique_ptr<System>> byPhase[kPhaseCount];
  unsigned version[kPhaseCount] = {};
  int nextId = 1;
  long long nextFirstRank = -1;
};
Systems& TheSystems() {
  static Systems s;
  return s;
}

// The frame loop's own state, per world.
struct LoopState {
  Phase phase = Phase::Cleanup;
  double fixedAccumulator = 0;
};
LoopState& Loop() { return detail::Local<LoopState>(); }

int Add(Phase phase, long long rank, std::string name, std::function<void()> step, std::function<void()> reset) {
  auto& systems = TheSystems();
  auto& list = systems.byPhase[static_cast<int>(phase)];
  auto system = std::make_unique<System>(System{systems.nextId++, rank, std::move(name), std::move(step), std::move(reset)});
  const int id = system->id;
  auto at = std::upper_bound(list.begin(), list.end(), rank,
                             [](long long r, const std::unique_ptr<System>& s) { return r < s->rank; });
  list.insert(at, std::move(system));
  ++systems.version[static_cast<int>(phase)];
  return id;
}

void RunSystems(Phase phase) {
  Loop().phase = phase;
  auto& systems = TheSystems();
  const int p = static_cast<int>(phase);
  auto& list = systems.byPhase[p];
  for (size_t i = 0; i < list.size(); ++i) {
    System* system = list[i].get();
    if (!system->step) continue;
    const unsigned version = systems.version[p];
    auto step = system->step;  // a step may remove itself
    try {
      step();
    } catch (const std::exception& e) {
      Debug::LogError(system->name + ": " + e.what());
    }
    // A step added to this phase while it ran moves the others: go on after this one.
    if (systems.version[p] != version)
      for (size_t j = 0; j < list.size(); ++j)
        if (list[j].get() == system) i = j;
  }
}

struct ResetHooks {
  std::vector<std::pair<std::string, std::function<void()>>> hooks;
};
ResetHooks& TheResetHooks() {
  static ResetHooks h;
  return h;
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

void Engine::Reset() { World::Current().Reset(); }

int Engine::AddEngineSystem(EngineSystem which, Phase phase, std::string name, std::function<void()> step,
                            std::function<void()> reset) {
  return Add(phase, static_cast<long long>(which), std::move(name), std::move(step), std::move(reset));
}

int Engine::AddSystem(Phase phase, std::string name, std::function<void()> step, std::function<void()> reset) {
  return Add(phase, kGameStepRank, std::move(name), std::move(step), std::move(reset));
}

int Engine::InsertStepFirst(Phase phase, std::string name, std::function<void()> step) {
  return Add(phase, TheSystems().nextFirstRank--, std::move(name), std::move(step), nullptr);
}

void Engine::RemoveSystem(int id) {
  for (auto& list : TheSystems().byPhase)
    for (auto& s : list)
      if (s->id == id) {
        s->step = nullptr;
        s->reset = nullptr;
      }
}

ResetHook::ResetHook(std::string name, std::function<void()> reset) {
  TheResetHooks().hooks.emplace_back(std::move(name), std::move(reset));
}

namespace detail {
void RunProcessResets() {
  for (auto& list : TheSystems().byPhase)
    for (size_t i = 0; i < list.size(); ++i)
      if (auto reset = list[i]->reset) reset();
  for (auto& [name, reset] : TheResetHooks().hooks) {
    try {
      reset();
    } catch (const std::exception& e) {
      Debug::LogError(name + " reset: " + e.what());
    }
  }
}
}  // namespace detail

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
