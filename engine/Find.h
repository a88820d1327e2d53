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

// FindObjectOfType remembers its answer for each type, per world, until something that could
// change it happens: a component of that type (or one below an object) is added, removed,
// handed to Destroy, activated or deactivated, or moved in or out of a scene or within one; a
// scene is loaded or unloaded; the world is reset. The frame loop and the driver ask for the
// same few managers every frame; a walk over the scene for each answered little.
namespace detail {
// Answers remembered over all worlds: when there are none, the notices below cost a load.
inline int g_findAnswers = 0;
int NewFindTypeId();
struct FindAnswer {
  void* result = nullptr;
  bool (*matches)(const Component*) = nullptr;
  bool valid = false;
};
// This world's remembered answer of type `id` (with or without inactive objects).
FindAnswer& FindAnswerOf(int id, bool includeInactive);
void RememberFind(int id, bool includeInactive, void* result, bool (*matches)(const Component*));
template <class T>
bool IsA(const Component* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}
void ForgetFindsOfSlow(const Component* c);
void ForgetFindsInSlow(const GameObject* go, bool withChildren);
void ForgetAllFindsSlow();
// Notices from the engine's own bookkeeping.
inline void ForgetFindsOf(const Component* c) {
  if (g_findAnswers) ForgetFindsOfSlow(c);
}
inline void ForgetFindsIn(const GameObject* go, bool withChildren) {
  if (g_findAnswers) ForgetFindsInSlow(go, withChildren);
}
inline void ForgetAllFinds() {
  if (g_findAnswers) ForgetAllFindsSlow();
}
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  static const int id = detail::NewFindTypeId();
  if (const detail::FindAnswer& known = detail::FindAnswerOf(id, includeInactive); known.valid)
    return static_cast<T*>(known.result);
  T* found = nullptr;
  ForEachObjectInScenes(includeInactive, [&](GameObject* go) {
    found = go->GetComponent<T>();
    return found == nullptr;
  });
  detail::RememberFind(id, includeInactive, found, &detail::IsA<T>);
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
