#include "engine/World.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/detail/World.h"

namespace engine {
namespace detail {

int NewWorldSlotIndex() {
  static int next = 0;
  return next++;
}

World& MakeDefaultWorld() {
  // Never destroyed: objects torn down at exit would otherwise outlive the state they use.
  static World* world = new World("default");
  if (!g_currentWorld) world->MakeCurrent();
  return *world;
}

TimeState& DefaultWorldTime() { return World::Current().time(); }

}  // namespace detail

World::World(std::string name) : name_(std::move(name)), objects_(std::make_unique<detail::WorldObjects>()) {}

World::~World() {
  World* previous = detail::g_currentWorld;
  MakeCurrent();
  detail::DestroyAllObjects();
  Scheduler::Reset();
  SceneManager::Reset();
  DropSlots();
  if (previous && previous != this) previous->MakeCurrent();
  else World::Default().MakeCurrent();
}

void World::MakeCurrent() {
  detail::g_currentWorld = this;
  detail::g_time = &time_;
}

void World::CreateSlot(size_t index, std::unique_ptr<detail::WorldSlotBase> slot) {
  if (index >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = std::move(slot);
  slotOrder_.push_back(index);
}

void World::DropSlots() {
  // Newest first. A slot is taken out of the table before it goes, so state that a
  // destructor touches on the way is made afresh rather than used half destroyed.
  auto order = std::move(slotOrder_);
  slotOrder_.clear();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::unique_ptr<detail::WorldSlotBase> slot = std::move(slots_[*it]);
    slot.reset();
  }
}

void World::Reset() {
  World* previous = detail::g_currentWorld;
  MakeCurrent();
  detail::DestroyAllObjects();
  Scheduler::Reset();
  SceneManager::Reset();
  Prefab::ClearCache();
  detail::RunProcessResets();
  DropSlots();
  Scheduler::Reset();
  objects_ = std::make_unique<detail::WorldObjects>();
  time_ = TimeState{};
  if (previous && previous != this) previous->MakeCurrent();
}

}  // namespace engine
