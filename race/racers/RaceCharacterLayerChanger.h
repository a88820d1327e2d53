#pragma once
// On a character model: moves the objects of its body meshes to a render layer (the partner
// of the player goes on the near layer 5 in multi-camera mode).
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SkinnedMeshRenderer;
}

class RaceCharacterLayerChanger : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> bodyMeshArray;

  void SetLayer(int layer);

  void Fields(engine::Archive& ar) override;
};
