#pragma once
// Engine-internal state shared by the object, scene and frame-loop code.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine::detail {

// The objects of one world and the lists the frame loop calls them from.
struct WorldObjects {
  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects;
  // Started components, by execution order then creation order. Not changed while a phase
  // iterates it: new components wait in pendingStart, dead ones are dropped at cleanup.
  std::vector<Ref<Component>> running;
  std::vector<Ref<Component>> pendingStart;
  bool runningNeedsSort = false;
  long long nextSequence = 1;
  std::vector<std::pair<std::shared_ptr<ObjectLife>, Object*>> pendingDestroy;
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

void DestroyGameObjectNow(GameObject* go);
void DestroyComponentNow(Component* c);
void ProcessPendingDestroy();
void DestroyAllObjects();

}  // namespace engine::detail
