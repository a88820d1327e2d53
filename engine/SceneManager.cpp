/*
 * Loads, unloads and tracks the scenes of each world. Asynchronous requests are queued as
 * operations, and ProcessOperations performs them in a later frame, while LoadScene and
 * CreateScene act at once. A load finds and parses the JSON document, registers the scene, builds
 * its objects and calls the loaded handlers; Finish then resumes the coroutines awaiting the
 * operation. The world's state owns the scenes, so a Scene pointer is valid only until that scene
 * is unloaded or Reset runs.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Files.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/detail/World.h"

namespace engine {
namespace {

struct QueuedOp {
  AsyncOperationPtr op;
  int queuedFrame;
};

// The build list and the folders are the project's settings: every world shares them and
// resets keep them.
struct SceneSettings {
  std::vector<std::string> buildList;
  std::vector<std::filesystem::path> folders;
  // Tells a list that was set, even an empty one, from the default; while false, only
  // assets/scenes is searched.
  bool foldersSet = false;
};
SceneSettings& Settings() {
  static SceneSettings s;
  return s;
}

// The scenes of one world.
struct SceneState {
  // Owns the scenes; the raw pointers in loaded and active refer to these. The loaded list keeps
  // load order, which decides the next active scene after an unload.
  std::vector<std::unique_ptr<Scene>> owned;
  std::vector<Scene*> loaded;
  Scene* active = nullptr;
  std::vector<QueuedOp> queue;
  // One counter serves both handler maps, so an id names a single handler and RemoveHandler can
  // erase it from both. Reset does not rewind it, so an id from before a reset cannot match a
  // handler added later.
  int nextHandler = 1;
  std::map<int, std::function<void(Scene*)>> loadedHandlers;
  std::map<int, std::function<void(Scene*)>> unloadedHandlers;
};
SceneState& S() { return detail::Local<SceneState>(); }

AsyncOperationPtr Queue(std::function<void(AsyncOperation&)> perform) {
  auto op = std::make_shared<AsyncOperation>();
  op->perform = std::move(perform);
  S().queue.push_back(QueuedOp{op, Time::frameCount()});
  return op;
}

Scene* AddLoadedScene(const std::string& name, int buildIndex) {
  auto& s = S();
  auto scene = std::make_unique<Scene>(buildIndex, name);
  Scene* raw = scene.get();
  s.owned.push_back(std::move(scene));
  s.loaded.push_back(raw);
  detail::ForgetAllFinds();
  raw->SetLoaded(true);
  if (!s.active) s.active = raw;
  return raw;
}

// Returns null and fills the error when the document is missing, unreadable, nested too deeply or
// not a JSON object. These checks come before the scene is registered, so a refused document
// leaves the list of loaded scenes unchanged.
Scene* BuildScene(const std::string& name, int buildIndex, std::string& error) {
  auto path = SceneManager::FindSceneDocument(name);
  if (path.empty()) {
    error = "Scene document not found: " + name;
    return nullptr;
  }
  auto text = Files::ReadAll(path);
  std::string parseError;
  Json doc = text ? ParseDocument(*text, path.string(), &parseError) : Json();
  // ParseDocument sets this text only for excessive nesting. Malformed JSON leaves it empty and
  // gives a discarded value, which the is_object test below catches.
  if (!parseError.empty()) {
    error = "Scene document refused: " + parseError;
    return nullptr;
  }
  if (!text || !doc.is_object()) {
    error = "Scene document is not valid JSON: " + path.string();
    return nullptr;
  }
  Scene* scene = AddLoadedScene(name, buildIndex);
  Json objects = doc.value("objects", Json::array());
  BuildObjects(objects, scene, nullptr, name);
  // Walks a copy, so a handler may add or remove handlers; one removed during the loop is still
  // called for this scene. The handlers run before the operation finishes, hence before its
  // waiters resume.
  for (auto& [id, h] : std::map(S().loadedHandlers)) h(scene);
  return scene;
}

void UnloadNow(Scene* scene) {
  auto& s = S();
  // Held as handles: destroying one root may take others with it.
  std::vector<Ref<GameObject>> roots(scene->rootObjects().begin(), scene->rootObjects().end());
  for (auto& r : roots) detail::DestroyGameObjectNow(r.get());
  scene->SetLoaded(false);
  std::erase(s.loaded, scene);
  detail::ForgetAllFinds();
  // The earliest loaded scene that remains takes over as active, or none when the list is empty.
  if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front();
  for (auto& [id, h] : std::map(s.unloadedHandlers)) h(scene);
  // Freed last, because the unloaded handlers above still receive the pointer.
  std::erase_if(s.owned, [&](const std::unique_ptr<Scene>& p) { return p.get() == scene; });
}

}  // namespace

// ---- AsyncOperation ------------------------------------------------------------------

void AsyncOperation::Awaiter::await_suspend(std::coroutine_handle<> h) {
  // The awaiter and the operation share this record, so setting its cancelled flag keeps Finish
  // from resuming the handle.
  waiter = std::make_shared<Waiter>(Waiter{h, false});
  op->waiters_.push_back(waiter);
}
void AsyncOperation::Awaiter::await_resume() const {
  // A failed operation reaches the awaiting coroutine as an exception at its co_await.
  if (op->failed()) throw std::runtime_error(op->error());
}

void AsyncOperation::Finish(Scene* scene, std::string error) {
  // The result is stored before any waiter resumes, since a resumed coroutine reads it at once.
  scene_ = scene;
  error_ = std::move(error);
  done_ = true;
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& w : waiters) {
    if (!w || w->cancelled) continue;
    // Set before resuming, so the handle is used at most once.
    w->cancelled = true;
    Scheduler::Resume(w->handle);
  }
}

// ---- SceneManager --------------------------------------------------------------------

void SceneManager::SetBuildList(std::vector<std::string> names) { Settings().buildList = std::move(names); }
const std::vector<std::string>& SceneManager::BuildList() { return Settings().buildList; }
// Returns -1 for a name outside the build list. Such a scene can still be loaded by name and then
// carries -1 as its build index.
int SceneManager::BuildIndexOf(const std::string& name) {
  auto& l = Settings().buildList;
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void SceneManager::SetSceneFolders(std::vector<std::filesystem::path> folders) {
  Settings().folders = std::move(folders);
  Settings().foldersSet = true;
}
void SceneManager::AddSceneFolder(std::filesystem::path folder) {
  auto& s = Settings();
  // The default folder is written into the list first, so adding a folder extends the search
  // instead of replacing assets/scenes.
  if (!s.foldersSet) {
    s.folders = {Application::AssetsPath() / "scenes"};
    s.foldersSet = true;
  }
  if (std::find(s.folders.begin(), s.folders.end(), folder) == s.folders.end()) s.folders.push_back(std::move(folder));
}
std::filesystem::path SceneManager::FindSceneDocument(const std::string& name) {
  auto& s = Settings();
  std::vector<std::filesystem::path> folders =
      s.foldersSet ? s.folders : std::vector<std::filesystem::path>{Application::AssetsPath() / "scenes"};
  // Scene names are plain names; anything that could leave the folders is refused.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return {};
  // A release build takes a folder's shipped variant of a scene ("release/<name>.json") over
  // the development one: the instance scene ships without the developer's tools.
  const bool release = !Application::IsDebugBuild();
  // Folder order outranks the release variant: if the first folder has only the plain document and
  // the second has a release one, a release build takes the plain one from the first.
  for (auto& f : folders) {
    if (release) {
      auto shipped = f / "release" / (name + ".json");
      if (Files::Exists(shipped)) return shipped;
    }
    auto p = f / (name + ".json");
    if (Files::Exists(p)) return p;
  }
  return {};
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex) {
  auto& list = Settings().buildList;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    // A bad index still yields an operation, which fails when performed, so callers handle this
    // like any other failed load.
    return Queue([buildIndex](AsyncOperation& op) {
      std::string e = "Scene with build index " + std::to_string(buildIndex) + " is not in the build list";
      Debug::LogError(e);
      op.Finish(nullptr, e);
    });
  }
  // Copied at the request, so a later change of the build list does not alter which scene is
  // loaded.
  std::string name = list[static_cast<size_t>(buildIndex)];
  return Queue([name, buildIndex](AsyncOperation& op) {
    std::string error;
    Scene* scene = BuildScene(name, buildIndex, error);
    if (!scene) Debug::LogError(error);
    op.Finish(scene, error);
  });
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  return Queue([name, index](AsyncOperation& op) {
    std::string error;
    Scene* scene = BuildScene(name, index, error);
    if (!scene) Debug::LogError(error);
    op.Finish(scene, error);
  });
}

AsyncOperationPtr SceneManager::LoadSceneSingleAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  return Queue([name, index](AsyncOperation& op) {
    // Checked before anything is unloaded, so a missing document leaves the current scenes in
    // place.
    if (FindSceneDocument(name).empty()) {
      std::string e = "Scene document not found: " + name;
      Debug::LogError(e);
      op.Finish(nullptr, e);
      return;
    }
    // Copied: unloading changes the list.
    const std::vector<Scene*> others = S().loaded;
    for (Scene* old : others) UnloadNow(old);
    std::string error;
    // The handlers called during the unloads and this build may have made another scene active, so
    // the new one is set explicitly afterwards.
    Scene* scene = BuildScene(name, index, error);
    if (!scene) Debug::LogError(error);
    else S().active = scene;
    op.Finish(scene, error);
  });
}

Scene* SceneManager::LoadScene(const std::string& name) {
  std::string error;
  Scene* scene = BuildScene(name, BuildIndexOf(name), error);
  if (!scene) Debug::LogError(error);
  return scene;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
  return Queue([buildIndex](AsyncOperation& op) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) {
      std::string e = "Scene with build index " + std::to_string(buildIndex) + " is not loaded";
      Debug::LogError(e);
      op.Finish(nullptr, e);
      return;
    }
    UnloadNow(scene);
    op.Finish(nullptr);
  });
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* target) {
  return Queue([target](AsyncOperation& op) {
    auto& l = S().loaded;
    // The target may have been unloaded since the request. Only its address is compared here, so
    // it is not dereferenced unless it is in the list.
    if (std::find(l.begin(), l.end(), target) == l.end()) {
      op.Finish(nullptr, "Scene is not loaded");
      return;
    }
    UnloadNow(target);
    op.Finish(nullptr);
  });
}

AsyncOperationPtr SceneManager::UnloadUnusedAssets() {
  return Queue([](AsyncOperation& op) { op.Finish(nullptr); });
}

// Builds no objects and calls no loaded handlers; the new scene becomes active only when no other
// is.
Scene* SceneManager::CreateScene(const std::string& name, int buildIndex) { return AddLoadedScene(name, buildIndex); }

const std::vector<Scene*>& SceneManager::LoadedScenes() { return S().loaded; }
int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }
Scene* SceneManager::GetSceneAt(int index) {
  auto& l = S().loaded;
  return index >= 0 && index < static_cast<int>(l.size()) ? l[static_cast<size_t>(index)] : nullptr;
}
// When several loaded scenes share an index, the one loaded first is returned.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  for (Scene* s : S().loaded)
    if (s->buildIndex() == buildIndex) return s;
  return nullptr;
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (Scene* s : S().loaded)
    if (s->name() == name) return s;
  return nullptr;
}
Scene* SceneManager::GetActiveScene() { return S().active; }
// Accepts only a loaded scene; for null or an unlisted pointer it returns false and keeps the
// current one.
bool SceneManager::SetActiveScene(Scene* scene) {
  auto& l = S().loaded;
  if (!scene || std::find(l.begin(), l.end(), scene) == l.end()) return false;
  S().active = scene;
  return true;
}

// Moves root objects only: an object with a parent is left alone, as its scene must stay that of
// its hierarchy.
void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  if (!go || !scene || go->transform()->parent() || go->scene() == scene) return;
  if (Scene* old = go->scene()) old->RemoveRoot(go);
  // Each object stores its own scene pointer, so the whole subtree is updated, while only the top
  // object enters the scene's root list.
  std::function<void(GameObject*)> setScene = [&](GameObject* o) {
    o->SetSceneRaw(scene);
    for (Transform* c : o->transform()->children()) setScene(c->gameObject());
  };
  setScene(go);
  scene->AddRoot(go);
}

int SceneManager::AddSceneLoadedHandler(std::function<void(Scene*)> handler) {
  int id = S().nextHandler++;
  S().loadedHandlers.emplace(id, std::move(handler));
  return id;
}
int SceneManager::AddSceneUnloadedHandler(std::function<void(Scene*)> handler) {
  int id = S().nextHandler++;
  S().unloadedHandlers.emplace(id, std::move(handler));
  return id;
}
void SceneManager::RemoveHandler(int id) {
  S().loadedHandlers.erase(id);
  S().unloadedHandlers.erase(id);
}

void SceneManager::ProcessOperations() {
  auto& s = S();
  const int frame = Time::frameCount();
  // Operations run in the order they were asked for, one frame after the request.
  std::vector<QueuedOp> ready;
  std::vector<QueuedOp> later;
  for (auto& q : s.queue) (q.queuedFrame < frame ? ready : later).push_back(q);
  // Stored before anything is performed, so a request made by a running operation joins this queue
  // and waits. A request from frame 10 is skipped while the frame count is 10 and runs at 11 or
  // later.
  s.queue = std::move(later);
  for (auto& q : ready) {
    try {
      q.op->perform(*q.op);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Scene operation failed: ") + e.what());
      // Finishing with the error keeps waiters from hanging, and the remaining operations still
      // run. An operation that threw after it had finished keeps its result.
      if (!q.op->isDone()) q.op->Finish(nullptr, e.what());
    }
  }
}

// Drops the scenes without destroying their objects here or calling the unloaded handlers. Queued
// operations are discarded unfinished, so their waiters are not resumed. The build list and
// folders stay.
void SceneManager::Reset() {
  auto& s = S();
  // Callers may still hold the operation, so its function is cleared to release whatever it
  // captured.
  for (auto& q : s.queue) q.op->perform = nullptr;
  s.queue.clear();
  s.loaded.clear();
  detail::ForgetAllFinds();
  s.owned.clear();
  s.active = nullptr;
  s.loadedHandlers.clear();
  s.unloadedHandlers.clear();
}

}  // namespace engine
