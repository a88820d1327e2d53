#pragma once
// A warp marker whose cube meshes are hidden when it starts (isCubeOff).
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Renderer.h"

class ObjectWarp : public engine::Component {
 public:
  bool isCubeOff = false;
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderer;

  void Start() override;
  void Fields(engine::Archive& ar) override;
};
