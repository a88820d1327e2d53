#pragma once
// The timed hunt's child-scene manager, with no work of its own: set-up ends in its first
// step, start and disposal do nothing.
#include <string>

#include "core/sceneflow/BaseSCSceneManager.h"
#include "engine/Archive.h"

class SinglePlayHuntMapManager : public BaseSCSceneManager {
 public:
  // Kept for the designers; nothing reads it.
  std::string BGMFileName;

  engine::Task<> SceneInit() override { co_return; }
  void SceneStart() override {}
  void Dispose() override {}

  void Fields(engine::Archive& ar) override { ar("BGMFileName", BGMFileName); }
};
