#pragma once
// One game context: its objects and scenes, routines, frame loop, time, tweens, physics,
// audio, random generator and layer names. The static front (Engine, SceneManager, Time,
// Physics, Tweens, Random, LayerMask, ...) always works on the current world, so code
// written against it needs no world argument. A process starts with one world, the default
// one; tests and online play (a room and several clients in one process) create more and
// switch between them:
//
//   engine::World client("client");
//   {
//     engine::WorldScope in(client);   // the static front now works on `client`
//     engine::Engine::Tick();
//   }                                  // back to the world that was current before
//
// Objects belong to the world that was current when they were made; use them only while
// that world is current. What a process has once (the component registry, loaded templates,
// the application's folders and settings, the log, the worker threads, the frame-loop steps
// registered at start-up) is shared by all worlds.
#include <memory>
#include <string>
#include <vector>

#include "engine/Time.h"

namespace engine {

class World;

namespace detail {

struct WorldObjects;

// A piece of per-world state, created on first use in each world.
struct WorldSlotBase {
  virtual ~WorldSlotBase() = default;
};
template <class T>
struct WorldSlot final : WorldSlotBase {
  T value{};
};

int NewWorldSlotIndex();
template <class T>
int WorldSlotIndex() {
  static const int index = NewWorldSlotIndex();
  return index;
}

inline World* g_currentWorld = nullptr;
World& MakeDefaultWorld();

}  // namespace detail

class World {
 public:
  explicit World(std::string name = "world");
  // Destroys the world's objects (their OnDisable and OnDestroy run with this world
  // current), then the rest of its state.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& name() const { return name_; }

  // The world the static front works on.
  static World& Current() { return detail::g_currentWorld ? *detail::g_currentWorld : detail::MakeDefaultWorld(); }
  // The process's first world; it lives as long as the process.
  static World& Default() { return detail::MakeDefaultWorld(); }
  void MakeCurrent();
  bool IsCurrent() const { return detail::g_currentWorld == this; }

  // Everything back to a fresh start (Engine::Reset does this for the current world).
  void Reset();

  // Engine internals: this world's instance of a piece of state.
  template <class T>
  T& Local() {
    const auto index = static_cast<size_t>(detail::WorldSlotIndex<T>());
    if (index >= slots_.size() || !slots_[index]) CreateSlot(index, std::make_unique<detail::WorldSlot<T>>());
    return static_cast<detail::WorldSlot<T>*>(slots_[index].get())->value;
  }
  detail::WorldObjects& objects() { return *objects_; }
  TimeState& time() { return time_; }

 private:
  void CreateSlot(size_t index, std::unique_ptr<detail::WorldSlotBase> slot);
  void DropSlots();

  std::string name_;
  TimeState time_{};
  std::unique_ptr<detail::WorldObjects> objects_;
  std::vector<std::unique_ptr<detail::WorldSlotBase>> slots_;
  std::vector<size_t> slotOrder_;  // creation order, so that state goes in reverse
};

// Makes a world current for a scope, then restores the one that was current before.
class WorldScope {
 public:
  explicit WorldScope(World& world) : previous_(&World::Current()) { world.MakeCurrent(); }
  ~WorldScope() { previous_->MakeCurrent(); }
  WorldScope(const WorldScope&) = delete;
  WorldScope& operator=(const WorldScope&) = delete;

 private:
  World* previous_;
};

namespace detail {
// The current world's instance of T.
template <class T>
T& Local() {
  return World::Current().Local<T>();
}
}  // namespace detail

}  // namespace engine
