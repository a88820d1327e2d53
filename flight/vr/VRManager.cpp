#include "flight/vr/VRManager.h"

#include <vector>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/vr/VRRuntime.h"
#include "engine/vr/XRSettings.h"

namespace Korvex::PSVR {
VRManager* VRManager::instance() {
  if (!s_Instance) {
    VRManager* found = engine::FindObjectOfType<VRManager>();
    s_Instance = found;
    if (found) found->SurviveSceneLoads();
  }
  return s_Instance.get();
}

void VRManager::ResetInstance() { s_Instance.reset(); }

void VRManager::Awake() {
  if (!s_Instance) {
    s_Instance = this;
    SurviveSceneLoads();
  } else if (s_Instance.get() != this) {
    // A second manager is not wanted; it goes without starting anything.
    engine::Object::Destroy(gameObject());
    return;
  }
  if (doSetupOnAwake) BeginVRSetup();
}

void VRManager::OnDestroy() {
  if (s_Instance.get() == this) s_Instance.reset();
}

// Every scene here loads additively and only the instance scene is never unloaded, so the
// held manager's object moves there (when it is a root object and that scene is loaded).
void VRManager::SurviveSceneLoads() {
  engine::GameObject* go = gameObject();
  if (!go || go->transform()->parent()) return;
  if (engine::Scene* instanceScene = engine::SceneManager::GetSceneByBuildIndex(0))
    engine::SceneManager::MoveGameObjectToScene(go, instanceScene);
}

void VRManager::BeginVRSetup() { StartRoutine(SetupVR()); }

void VRManager::BeginShutdownVR() { StartRoutine(ShutdownVR()); }

void VRManager::ChangeRenderScale(float scale) { engine::VRRuntime::SetEyeTextureResolutionScale(scale); }

engine::Task<> VRManager::SetupVR() {
  if (engine::XRLoaderManager* manager = engine::XRGeneralSettings::Instance()->Manager()) {
    co_await manager->InitializeLoader();
    if (manager->isInitializationComplete()) manager->StartSubsystems();
  }
  co_await engine::NextFrame{};
  engine::VRRuntime::SetEyeTextureResolutionScale(renderScale);
}

engine::Task<> VRManager::ShutdownVR() {
  co_await engine::NextFrame{};
  engine::XRLoaderManager* manager = engine::XRGeneralSettings::Instance()->Manager();
  if (manager && manager->isInitializationComplete()) manager->DeinitializeLoader();
  if (engine::Camera* main = engine::Camera::main()) {
    main->fieldOfView = 60.0f;
    main->ResetAspect();
  }

  // The instance scene replaces every loaded scene; this object waits out the swap in a
  // holding scene of its own and then moves into the new instance scene.
  engine::GameObject* self = gameObject();
  engine::Scene* holding = nullptr;
  if (!self->transform()->parent()) {
    holding = engine::SceneManager::CreateScene("DontDestroyOnLoad");
    engine::SceneManager::MoveGameObjectToScene(self, holding);
  }
  std::vector<engine::Scene*> old = engine::SceneManager::LoadedScenes();
  for (engine::Scene* scene : old)
    if (scene != holding) co_await *engine::SceneManager::UnloadSceneAsync(scene);
  auto load = engine::SceneManager::LoadSceneAsync(0);
  co_await *load;
  if (holding) {
    if (engine::Scene* instanceScene = load->scene()) {
      engine::SceneManager::MoveGameObjectToScene(self, instanceScene);
      engine::SceneManager::SetActiveScene(instanceScene);
    }
    co_await *engine::SceneManager::UnloadSceneAsync(holding);
  }
}

void VRManager::Fields(engine::Archive& ar) {
  ar("renderScale", renderScale);
  ar("doSetupOnAwake", doSetupOnAwake);
}

ENGINE_REGISTER_COMPONENT(VRManager)

}  // namespace Korvex::PSVR
