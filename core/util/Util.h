#pragma once
// Small shared helpers: hierarchy searches, component gathering over the loaded scenes,
// race-time texts and ordinals.
#include <array>
#include <string>
#include <vector>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"

class Util {
 public:
  static const std::array<std::string, 26> alphabetArray;

  // The shared text buffer, emptied; finish with it before the next call.
  static std::string& StringBuilderPool();

  // Descendants depth first: a child, then that child's own descendants, then the next child.
  static void GetChildren(engine::GameObject* obj, std::vector<engine::GameObject*>& into);
  static engine::GameObject* GetObjectInAllChildren(engine::GameObject* obj, const std::string& name);
  static std::vector<engine::GameObject*> GetObjectArrayInAllChildren(engine::GameObject* obj, const std::string& name);
  static engine::GameObject* GetObjectWithARendererInAllChildrenBy(engine::GameObject* obj);
  static void ToDisableObject(const std::string& name);

  // Every component of a type in all loaded scenes: scenes in order, roots in order, each
  // hierarchy depth first.
  template <class T>
  static std::vector<T*> GetComponentsInLoadedScene(bool includeInactive) {
    std::vector<T*> out;
    const auto& scenes = engine::SceneManager::LoadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
      engine::Debug::Log(engine::Format("loadedScene({0}) : {1}", static_cast<int>(i), scenes[i]->name()));
      for (T* t : engine::FindObjectsOfTypeInScene<T>(scenes[i], includeInactive)) out.push_back(t);
    }
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInActiveScene(bool includeInactive) {
    return engine::FindObjectsOfTypeInScene<T>(engine::SceneManager::GetActiveScene(), includeInactive);
  }
  template <class T>
  static std::vector<T*> GetComponentsInObjects(const std::vector<engine::GameObject*>& roots, bool includeInactive) {
    std::vector<T*> out;
    for (engine::GameObject* r : roots)
      if (r)
        for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  // Every object of all loaded scenes, active or not, with this tag. Handles, because the
  // callers destroy what they find: a tagged parent takes its tagged children with it.
  static std::vector<engine::Ref<engine::GameObject>> GetObjectsFindWithTag(const std::string& tag);

  // mm:ss.ff of the whole seconds and the hundredths; whole hours are not shown.
  static std::string SecondsToMMSSWithMillisecond(float seconds);
  // mm:ss of the whole seconds.
  static std::string SecondsToMMSSNoMillisecond(float seconds);
  static std::string AddOrdinal(int n);
  // 0 to 25 for "a" to "z", else 9999.
  static int Alphabet2Int(const std::string& text);
  static bool IsPositionInRight(engine::GameObject* obj, engine::Vector3 worldPosition);
};
