#pragma once
// The child-scene manager of every talk scene. The master scene's runner does all the work,
// so its scene operations do nothing.
#include "core/sceneflow/BaseSCSceneManager.h"

namespace Talk {

class AdventurePartManager : public BaseSCSceneManager {
 public:
  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {}
  void Dispose() override {}
};

}  // namespace Talk
