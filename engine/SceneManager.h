#pragma once
// Scenes: the build list (index -> name), scene documents in assets/scenes/<name>.json,
// additive asynchronous loading and unloading, the loaded-scene list and the active scene.
//
// A load or unload completes over frames: it is queued, performed at the routines phase of
// the next frame (objects created, Awake/OnEnable called) and then reported done, so a
// routine that awaits it resumes in that phase.
#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Task.h"

namespace engine {

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  Scene* scene() const { return scene_; }

  // Awaiting a failed operation throws, so the awaiting routine stops at that step.
  struct Awaiter {
    AsyncOperation* op;
    std::shared_ptr<Waiter> waiter;
    bool await_ready() const noexcept { return op->done_; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const;
    ~Awaiter() {
      if (waiter) waiter->cancelled = true;
    }
  };
  Awaiter operator co_await() { return Awaiter{this, nullptr}; }

  // Engine internals.
  void Finish(Scene* scene, std::string error = {});
  std::function<void(AsyncOperation&)> perform;

 private:
  bool done_ = false;
  std::string error_;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Waiter>> waiters_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class SceneManager {
 public:
  static void SetBuildList(std::vector<std::string> sceneNames);
  static const std::vector<std::string>& BuildList();
  static int BuildIndexOf(const std::string& name);  // -1 when not in the list

  // Folders searched in order for "<name>.json" (default: assets/scenes); in a release build
  // (Application::IsDebugBuild false) a folder's "release/<name>.json" comes before it.
  static void SetSceneFolders(std::vector<std::filesystem::path> folders);
  static void AddSceneFolder(std::filesystem::path folder);
  static std::filesystem::path FindSceneDocument(const std::string& name);

  static AsyncOperationPtr LoadSceneAsync(int buildIndex);
  static AsyncOperationPtr LoadSceneAsync(const std::string& name);
  // Loads `name` as the only scene: every loaded scene is unloaded (its unloaded handlers
  // run), then the scene is loaded and made active. A name without a document fails and
  // leaves the loaded scenes as they were.
  static AsyncOperationPtr LoadSceneSingleAsync(const std::string& name);
  // Loads a scene document at once (the instance scene at start-up, tests).
  static Scene* LoadScene(const std::string& name);
  static AsyncOperationPtr UnloadSceneAsync(int buildIndex);
  static AsyncOperationPtr UnloadSceneAsync(Scene* scene);
  // Completes on the next frame; assets are owned by the documents here, so nothing to free.
  static AsyncOperationPtr UnloadUnusedAssets();

  // An empty scene (tests, objects made in code).
  static Scene* CreateScene(const std::string& name, int buildIndex = -1);

  static const std::vector<Scene*>& LoadedScenes();
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  static Scene* GetSceneByName(const std::string& name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static void MoveGameObjectToScene(class GameObject* go, Scene* scene);

  static int AddSceneLoadedHandler(std::function<void(Scene*)> handler);
  static int AddSceneUnloadedHandler(std::function<void(Scene*)> handler);
  static void RemoveHandler(int id);

  // Engine internals.
  static void ProcessOperations();
  static void Reset();
};

}  // namespace engine
