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
  bool removed = false;  // its functions go once no step of its phase runs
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
  for (auto& s : list)
    if (s->removed && s->step) {
      s->step = nullptr;
      s->reset = nullptr;
    }
  for (size_t i = 0; i < list.size(); ++i) {
    System* system = list[i].get();
    if (!system->step || system->removed) continue;
    const unsigned version = systems.version[p];
    try {
      // Called in place: a step that removes itself is only marked (see RemoveSystem).
      system->step();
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

// The per-frame callbacks the component's type overrides, one bit per dispatch list. A
// component without one is never walked over for it.
unsigned char OverriddenCallbacks(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Callback = void (*)(Component*);
  unsigned char mask = 0;
  if ((Callback)(c->*(&Component::FixedUpdate)) != (Callback)(&Component::FixedUpdate)) mask |= 1u << detail::kDispatchFixedUpdate;
  if ((Callback)(c->*(&Component::Update)) != (Callback)(&Component::Update)) mask |= 1u << detail::kDispatchUpdate;
  if ((Callback)(c->*(&Component::LateUpdate)) != (Callback)(&Component::LateUpdate)) mask |= 1u << detail::kDispatchLateUpdate;
#pragma GCC diagnostic pop
  return mask;
#else
  // Without a way to tell, every component is called (the base callbacks do nothing).
  (void)c;
  return (1u << detail::kDispatchPhases) - 1;
#endif
}

auto Place(detail::DispatchList& list, int order, long long sequence) {
  return std::lower_bound(list.entries.begin(), list.entries.end(), std::make_pair(order, sequence),
                          [](const detail::DispatchList::Entry& e, const std::pair<int, long long>& key) {
                            return e.order != key.first ? e.order < key.first : e.sequence < key.second;
                          });
}

void Join(detail::DispatchList& list, Component* c) {
  const auto& st = c->lifeState();
  auto at = Place(list, st.order, st.sequence);
  if (at != list.entries.end() && at->sequence == st.sequence) {
    // Back into the place it left.
    if (!at->component) --list.holes;
    at->component = c;
    return;
  }
  const size_t index = static_cast<size_t>(at - list.entries.begin());
  list.entries.insert(at, {st.order, st.sequence, c});
  if (list.walking && index <= list.cursor) ++list.cursor;
}

void Leave(detail::DispatchList& list, Component* c) {
  const auto& st = c->lifeState();
  auto at = Place(list, st.order, st.sequence);
  if (at != list.entries.end() && at->component == c) {
    at->component = nullptr;
    ++list.holes;
  }
}

void Tidy(detail::DispatchList& list) {
  if (list.walking || list.holes == 0) return;
  std::erase_if(list.entries, [](const detail::DispatchList::Entry& e) { return e.component == nullptr; });
  list.holes = 0;
}

bool StartOrder(const Ref<Component>& a, const Ref<Component>& b) {
  const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  if (oa != ob) return oa < ob;
  return a->lifeState().sequence < b->lifeState().sequence;
}

void RunStartPhase() {
  auto& w = detail::TheWorld();
  Loop().phase = Phase::Start;
  // Nothing became ready since the last look: the waiting ones (on inactive objects, or
  // disabled) are not gone through again.
  if (!w.startPending) return;
  w.startPending = false;
  // Components ready to start, by execution order then creation order. A Start() may add
  // components; those that are ready start in this same phase.
  auto& batch = w.startBatch;
  for (int pass = 0; pass < 16 && !w.pendingStart.empty(); ++pass) {
    batch.clear();
    size_t kept = 0;
    for (size_t i = 0; i < w.pendingStart.size(); ++i) {
      Component* c = w.pendingStart[i].get();
      if (!c || c->lifeState().destroyed) continue;
      if (c->isActiveAndEnabled() && c->lifeState().awoken) batch.push_back(std::move(w.pendingStart[i]));
      else if (kept++ != i) w.pendingStart[kept - 1] = std::move(w.pendingStart[i]);
    }
    w.pendingStart.resize(kept);
    if (batch.empty()) break;
    // Creation order makes the order total, so an unstable sort gives the one answer.
    std::sort(batch.begin(), batch.end(), StartOrder);
    for (size_t i = 0; i < batch.size(); ++i) {
      Component* c = batch[i].get();
      if (!c || c->lifeState().started) continue;
      if (!c->isActiveAndEnabled()) {
        // Turned off by an earlier Start of this batch: it starts once it is on again.
        if (!c->lifeState().destroyed) w.pendingStart.push_back(std::move(batch[i]));
        continue;
      }
      auto& st = c->lifeState();
      st.started = true;
      st.order = c->ExecutionOrder();
      st.callbacks = OverriddenCallbacks(c);
      detail::SafeCall(c, "Start", [&] { c->Start(); });
      detail::UpdateDispatch(c);
    }
  }
  batch.clear();
}

template <class F>
void CallDispatched(detail::DispatchPhase phase, const char* what, F&& call) {
  auto& list = detail::TheWorld().dispatch[phase];
  if (list.walking) return;  // a frame run from inside a callback does not walk it again
  list.walking = true;
  for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
    Component* c = list.entries[list.cursor].component;
    if (!c || c->IsDestroyRequested() || !c->isActiveAndEnabled()) continue;
    detail::SafeCall(c, what, [&] { call(c); });
  }
  list.walking = false;
  Tidy(list);
}

void Cleanup() {
  Loop().phase = Phase::Cleanup;
  auto& w = detail::TheWorld();
  if (w.pendingDestroy.empty()) return;
  detail::ProcessPendingDestroy();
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
    CallDispatched(detail::kDispatchFixedUpdate, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    RunSystems(Phase::FixedStep);
    t.inFixed = false;
    t.delta = t.frameDelta;
  }
  if (steps == 8) loop.fixedAccumulator = 0;  // do not spiral after a long stall

  loop.phase = Phase::Update;
  CallDispatched(detail::kDispatchUpdate, "Update", [](Component* c) { c->Update(); });
  RunSystems(Phase::Update);
  RunSystems(Phase::Tweens);
  RunSystems(Phase::Timers);

  loop.phase = Phase::Routines;
  SceneManager::ProcessOperations();
  Scheduler::RunRoutinesPhase();
  RunSystems(Phase::Routines);

  loop.phase = Phase::LateUpdate;
  CallDispatched(detail::kDispatchLateUpdate, "LateUpdate", [](Component* c) { c->LateUpdate(); });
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
      if (s->id == id) s->removed = true;
}

ResetHook::ResetHook(std::string name, std::function<void()> reset) {
  TheResetHooks().hooks.emplace_back(std::move(name), std::move(reset));
}

namespace detail {

void UpdateDispatch(Component* c) {
  auto& st = c->lifeState();
  const bool on = !st.destroyed && c->isActiveAndEnabled();
  auto& w = TheWorld();
  if (!st.started) {
    if (on) w.startPending = true;
    return;
  }
  const unsigned char want = on ? st.callbacks : 0;
  const unsigned char change = want ^ st.dispatched;
  if (!change) return;
  for (int phase = 0; phase < kDispatchPhases; ++phase) {
    if (!(change & (1u << phase))) continue;
    if (want & (1u << phase)) Join(w.dispatch[phase], c);
    else Leave(w.dispatch[phase], c);
  }
  st.dispatched = want;
}

void LeaveDispatch(Component* c) {
  auto& st = c->lifeState();
  if (!st.dispatched) return;
  auto& w = TheWorld();
  for (int phase = 0; phase < kDispatchPhases; ++phase)
    if (st.dispatched & (1u << phase)) Leave(w.dispatch[phase], c);
  st.dispatched = 0;
}

void RunProcessResets() {
  for (auto& list : TheSystems().byPhase)
    for (size_t i = 0; i < list.size(); ++i)
      if (!list[i]->removed && list[i]->reset) list[i]->reset();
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

std::vector<std::string> Engine::StepNames(Phase phase) {
  std::vector<std::string> names;
  for (auto& s : TheSystems().byPhase[static_cast<int>(phase)])
    if (s->step && !s->removed) names.push_back(s->name);
  return names;
}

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
