#pragma once
// The manager of every free-flight map scene: nothing to set up, start or dispose.
#include "core/sceneflow/BaseSCSceneManager.h"

class FreeFlightMapSceneManager : public BaseSCSceneManager {
 public:
  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {}
  void Dispose() override {}
};
