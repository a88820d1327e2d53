#pragma once
// Engine-internal state shared by the object, scene and frame-loop code.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
class ObjectPool;
class Prefab;
}  // namespace engine

namespace engine::detail {

// The per-frame callbacks the frame loop calls from a list of its own.
enum DispatchPhase { kDispatchFixedUpdate, kDispatchUpdate, kDispatchLateUpdate, kDispatchPhases };

// The started components that have a callback and are active and enabled, by execution
// order then creation order. A component that leaves keeps its place as an empty entry until
// the list is next tidied, so that a walk in progress is not disturbed; one that joins during
// a walk is called in it when its place is still ahead.
struct DispatchList {
  struct Entry {
    int order;
    long long sequence;
    Component* component;  // nullptr: left the list
  };
  std::vector<Entry> entries;
  size_t holes = 0;
  size_t cursor = 0;  // the entry being called during a walk
  bool walking = false;
};

// The objects of one world and the lists the frame loop calls them from.
struct WorldObjects {
  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects;
  DispatchList dispatch[kDispatchPhases];
  // Components not started yet; startPending says one of them may be ready to start.
  std::vector<Ref<Component>> pendingStart;
  std::vector<Ref<Component>> startBatch;  // scratch of the start phase, kept for its capacity
  bool startPending = false;
  long long nextSequence = 1;
  // Objects to end at the end of the frame, with their liveness; `release` ones go back to
  // their pool when they have one (ObjectPool::Release).
  struct PendingEnd {
    std::shared_ptr<ObjectLife> life;
    Object* object = nullptr;
    bool release = false;
  };
  std::vector<PendingEnd> pendingDestroy;
  // Copies that go back to a pool when released, and their pool (see ObjectPool.h).
  std::unordered_map<const GameObject*, ObjectPool*> pooled;
  int buildingDocument = 0;  // > 0: lifecycle callbacks wait until the document is built
};

inline WorldObjects& TheWorld() { return World::Current().objects(); }

// Calls a component callback; a failure is logged and the frame goes on.
template <class F>
void SafeCall(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogError(c->TypeName() + "." + what + ": " + e.what());
  } catch (...) {
    Debug::LogError(c->TypeName() + "." + what + ": unknown failure");
  }
}

// Brings the component's entries in the dispatch lists in line with its state (started,
// enabled, active in the hierarchy, alive); called on every change of one of them.
void UpdateDispatch(Component* c);
// The component is going: out of every list.
void LeaveDispatch(Component* c);

// Instantiate(prefab, position, rotation, parent) short of bringing the copy to life (Awake,
// OnEnable): an object pool reads the copy as built first.
GameObject* BuildPlaced(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent);

// Asks for `object` to end at the end of the frame (Destroy, ObjectPool::Release).
void RequestEnd(Object* object, bool release);
void DestroyGameObjectNow(GameObject* go);
void DestroyComponentNow(Component* c);
void ProcessPendingDestroy();
void DestroyAllObjects();

}  // namespace engine::detail
