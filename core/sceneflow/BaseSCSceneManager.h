#pragma once
// Base of every child scene's manager; the same three operations as a master scene's.
#include "core/sceneflow/LoadingObjectControl.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Task.h"

class BaseSCSceneManager : public engine::Component {
 public:
  virtual engine::Task<> SceneInit() = 0;
  virtual void SceneStart() = 0;
  virtual void Dispose() = 0;

  ::LoadingObjectControl LoadingObjectControl;

  // Declares LoadingObjectControl; a subclass with stored fields of its own calls this first.
  void Fields(engine::Archive& ar) override { LoadingObjectControl.FieldsAs(ar, "LoadingObjectControl"); }
};
