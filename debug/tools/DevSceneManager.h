#pragma once
// The master-scene manager of the development scenes that need nothing set up (shortcuts,
// pose preview, flight viewer): the scene flow requires one; it says when the scene is up.
#include "core/sceneflow/BaseMasterSceneManager.h"

class DevSceneManager : public BaseMasterSceneManager {
 public:
  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override {}
};
