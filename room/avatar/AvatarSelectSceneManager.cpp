/*
 * Prepares the avatar scene in a fixed order, camera, phase manager, then the wait; a missing
 * camera or manager is skipped and the wait still runs.
 */
#include "room/avatar/AvatarSelectSceneManager.h"

#include "engine/Registry.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_COMPONENT(AvatarSelectSceneManager)

engine::Task<> AvatarSelectSceneManager::SceneInit() {
  if (engine::Camera* camera = engine::Camera::main()) camera->clearFlags = engine::CameraClearFlags::SolidColor;
  if (AvatarSelectPhaseManager* m = avatarSPM.get()) m->Init();
  co_await engine::Delay(SettleMilliseconds);
}

void AvatarSelectSceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("avatarSPM", avatarSPM);
}
