#pragma once
// The avatar-creation master scene: a solid background, the phase manager set up once per
// load, then half a second before the scene is revealed.
#include "core/sceneflow/BaseMasterSceneManager.h"
#include "room/avatar/AvatarSelectPhaseManager.h"

class AvatarSelectSceneManager : public BaseMasterSceneManager {
 public:
  static constexpr double SettleMilliseconds = 500;
  engine::Ref<AvatarSelectPhaseManager> avatarSPM;

  engine::Task<> SceneInit() override;
  void SceneStart() override {}
  void Dispose() override {}
  void Fields(engine::Archive& ar) override;
};
