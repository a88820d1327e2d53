#pragma once
// A child-scene manager for battle maps with no work of its own: set-up ends in its first
// step, start and disposal do nothing. The hunt maps carry the race's map manager instead,
// so no shipped scene places this one.
#include <string>

#include "core/sceneflow/BaseSCSceneManager.h"
#include "engine/Archive.h"

class SinglePlayBattleMapManager : public BaseSCSceneManager {
 public:
  // Kept for the designers; nothing reads it.
  std::string BGMFileName;

  engine::Task<> SceneInit() override;
  void SceneStart() override {}
  void Dispose() override {}

  void Fields(engine::Archive& ar) override;
};
