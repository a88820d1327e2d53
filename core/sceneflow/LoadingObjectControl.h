#pragma once
// Renderers a scene switches on a few per frame while it sets up. (Thin for now.)
#include <vector>

#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/render/Renderer.h"

struct LoadingObjectControl {
  std::vector<engine::Ref<engine::Renderer>> rendererObjectArray;
  int EnableObjectCount = 5;
  engine::Task<> EnabaleSceneObjectsAsync() { co_return; }
};
