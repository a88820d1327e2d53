#pragma once
// Small helpers shared by the race scene manager and the classes that hold its concerns: the
// log prefix and its warning and error lines, the core managers, scene changes that say where
// to in the log, object look-ups that warn when something is missing, and the time texts.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

namespace race_scene {

using engine::Debug;
using engine::GameObject;
using engine::Ref;
using engine::Transform;


inline constexpr const char* kLog = "SingleRaceSceneManager: ";

inline void Warn(const std::string& text) { Debug::LogWarning(kLog + text); }
inline void Error(const std::string& text) { Debug::LogError(kLog + text); }

inline GameManager* GM() { return GameInstance::GameManager(); }
inline AudioManager* Audio() { return GameInstance::AudioManager(); }

inline SC_SceneType CurrentChild() {
  GameManager* gm = GM();
  return gm ? gm->currentChildSceneType : SC_SceneType::None;
}
inline std::string CurrentChildName() { return engine::EnumName(CurrentChild()); }

// Every way out of the stage goes through these two, which say where to in the log.
inline void LoadScene(ISMS_SceneType master, SC_SceneType child, bool isWipeTypeFade) {
  Debug::Log(engine::Format("{0}to {1} with {2}", kLog, engine::EnumName(master), engine::EnumName(child)));
  if (GameManager* gm = GameInstance::GameManager()) gm->MasterSceneLoad(master, child, isWipeTypeFade);
}
inline void LoadMyRoom(bool isWipeTypeFade) {
  Debug::Log(std::string(kLog) + "to the private room");
  if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(isWipeTypeFade);
}

inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator)) out.push_back(piece);
  if (!text.empty() && text.back() == separator) out.emplace_back();
  return out;
}

// The component on the active object of that name; a warning when the object or the
// component is missing.
template <class T>
inline T* FindOn(const std::string& objectName, const char* step) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    Warn(std::string(step) + ": no object \"" + objectName + "\"; the step is skipped");
    return nullptr;
  }
  T* c = go->GetComponent<T>();
  if (!c) Warn(std::string(step) + ": \"" + objectName + "\" has no " + engine::ComponentRegistry::NameOf(typeid(T)));
  return c;
}

// The first active component of that type in the loaded scenes; a warning when there is none.
template <class T>
inline T* FindType(const char* what, const char* step) {
  T* c = engine::FindObjectOfType<T>();
  if (!c) Warn(std::string(step) + ": the scene has no " + what + "; the step is skipped");
  return c;
}

// An object by a path of names ("PF_Wand/SM_Wand"): the first active object named like the
// first piece, then its descendants by the rest.
inline GameObject* FindByPath(const std::string& path) {
  const auto slash = path.find('/');
  if (slash == std::string::npos) return GameObject::Find(path);
  const std::string first = path.substr(0, slash);
  const std::string rest = path.substr(slash + 1);
  GameObject* found = nullptr;
  engine::ForEachObjectInScenes(false, [&](GameObject* go) {
    if (go->name() == first && !go->IsDestroyRequested())
      if (Transform* t = go->transform()->Find(rest)) found = t->gameObject();
    return found == nullptr;
  });
  return found;
}

inline GameObject* ParentOf(GameObject* go, int levels) {
  Transform* t = go ? go->transform() : nullptr;
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t ? t->gameObject() : nullptr;
}
inline bool AncestorNamed(GameObject* hit, int levels, const char* name) {
  GameObject* a = ParentOf(hit, levels);
  return a && a->name() == name;
}

inline void SetActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// The template at index key - 1, or entry 0 with an error when the key lies outside.
inline engine::PrefabRef TemplateByKey(const std::vector<engine::PrefabRef>& list, int key, const char* what) {
  if (list.empty()) {
    Warn(std::string("no ") + what + " templates are set");
    return {};
  }
  if (key < 1 || key > static_cast<int>(list.size())) {
    Error(engine::Format("{0} {1} lies outside the {2} templates; the first is used", what, key, list.size()));
    return list[0];
  }
  // An empty slot falls back to the first template.
  return list[key - 1].path.empty() ? list[0] : list[key - 1];
}

// Cuts to hundredths and writes two decimals (41.237 gives "41.23").
inline std::string LapText(float seconds) {
  const double cut = std::floor(static_cast<double>(seconds) * 100.0) / 100.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", cut);
  return buffer;
}
// The general float text of seven significant digits.
inline std::string GeneralText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}


}  // namespace race_scene
