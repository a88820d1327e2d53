#pragma once
// A child-scene manager for avatar creation; it sets the phase manager up when its scene
// starts. Avatar creation loads without a child scene, so only a scene that carries it uses it.
#include "core/sceneflow/BaseSCSceneManager.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

class AvatarSelectManager : public BaseSCSceneManager {
 public:
  engine::Ref<AvatarSelectPhaseManager> avatarSPM;

  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {
    if (AvatarSelectPhaseManager* m = avatarSPM.get()) m->Init();
  }
  void Dispose() override {}
  void Fields(engine::Archive& ar) override {
    BaseSCSceneManager::Fields(ar);
    ar("avatarSPM", avatarSPM);
  }
};
