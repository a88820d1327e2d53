#pragma once
// Component lookups over all loaded scenes: scenes in load order, root objects in order,
// each hierarchy depth first. Without includeInactive only active objects count.
#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace engine {

namespace detail {
// The root lists that walks in progress go over (a visitor may create objects), one per depth
// of nested walks, kept with their capacity so that a walk allocates nothing once warm.
struct RootWalks {
  std::deque<std::vector<GameObject*>> lists;
  size_t depth = 0;
};
inline RootWalks& TheRootWalks() {
  thread_local RootWalks walks;
  return walks;
}
}  // namespace detail

template <class F>
void ForEachObjectInScenes(bool includeInactive, F&& visit) {
  detail::RootWalks& walks = detail::TheRootWalks();
  if (walks.lists.size() <= walks.depth) walks.lists.resize(walks.depth + 1);
  std::vector<GameObject*>& roots = walks.lists[walks.depth];
  ++walks.depth;
  struct Leave {
    detail::RootWalks& walks;
    std::vector<GameObject*>& roots;
    ~Leave() {
      roots.clear();
      --walks.depth;
    }
  } leave{walks, roots};
  for (Scene* scene : SceneManager::LoadedScenes()) {
    roots.assign(scene->rootObjects().begin(), scene->rootObjects().end());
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
