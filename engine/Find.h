#pragma once
// Component lookups over all loaded scenes: scenes in load order, root objects in order,
// each hierarchy depth first. Without includeInactive only active objects count.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace engine {

template <class F>
void ForEachObjectInScenes(bool includeInactive, F&& visit) {
  for (Scene* scene : SceneManager::LoadedScenes()) {
    auto roots = scene->rootObjects();  // a visitor may create objects
    for (GameObject* root : roots) {
      bool go = root->VisitHierarchy(includeInactive, [&](GameObject* o) { return visit(o); });
      if (!go) return;
    }
  }
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  ForEachObjectInScenes(includeInactive, [&](GameObject* go) {
    found = go->GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  ForEachObjectInScenes(includeInactive, [&](GameObject* go) {
    for (T* t : go->GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

// The same, over one scene.
template <class T>
std::vector<T*> FindObjectsOfTypeInScene(Scene* scene, bool includeInactive = false) {
  std::vector<T*> out;
  if (!scene) return out;
  auto roots = scene->rootObjects();
  for (GameObject* root : roots)
    root->VisitHierarchy(includeInactive, [&](GameObject* go) {
      for (T* t : go->GetComponents<T>()) out.push_back(t);
      return true;
    });
  return out;
}

}  // namespace engine
