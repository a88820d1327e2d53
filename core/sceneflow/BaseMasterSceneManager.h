#pragma once
// Base of every master scene's manager. The scene change drives a mode only through these
// three operations: SceneInit after the scene has loaded and the core has set up for it
// (the change waits for the routine), SceneStart once the screen is revealed, Dispose
// before the scene unloads. A manager's own set-up belongs in SceneInit.
#include "core/sceneflow/LoadingObjectControl.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Task.h"

class BaseMasterSceneManager : public engine::Component {
 public:
  virtual engine::Task<> SceneInit() = 0;
  virtual void SceneStart() = 0;
  virtual void Dispose() = 0;

  ::LoadingObjectControl LoadingObjectControl;

  // Declares LoadingObjectControl; a subclass with stored fields of its own calls this first.
  void Fields(engine::Archive& ar) override { LoadingObjectControl.FieldsAs(ar, "LoadingObjectControl"); }
};
