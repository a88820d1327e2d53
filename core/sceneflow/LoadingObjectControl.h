#pragma once
// Renderers a scene switches on a few per frame while it sets up, so that loading a scene
// saved with its heavy renderers off costs little. Held by both scene-manager bases.
#include <vector>

#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/render/Renderer.h"

namespace engine {
class Archive;
}

struct LoadingObjectControl {
  std::vector<engine::Ref<engine::Renderer>> rendererObjectArray;
  int EnableObjectCount = 5;

  // Enables the renderers in order: the first one, then EnableObjectCount more per frame,
  // waiting for the end of the frame after each batch. Ends at once when there are none;
  // renderers destroyed meanwhile are skipped.
  engine::Task<> EnabaleSceneObjectsAsync();

  // The designers' editing tool ("Loading負荷管理").
  // "RendererObjectをアタッチ": enables the remembered renderers, then remembers every
  // renderer of the open scenes that is enabled now.
  void AttachRendererObjects();
  // "RendererObject 表示" and "RendererObject 非表示".
  void ShowRendererObjects();
  void HideRendererObjects();

  // The stored fields, for the scene-manager bases to declare.
  void Fields(engine::Archive& archive);
  // The same as one nested record under `key` of a component's stored fields
  // ("LoadingObjectControl": {"rendererObjectArray": [...], "EnableObjectCount": 5}).
  void FieldsAs(engine::Archive& archive, const char* key);
};
