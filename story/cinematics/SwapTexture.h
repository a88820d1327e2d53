#pragma once
// Gives a conversation character another main texture for a moment of a scene (a timeline
// signal or an animation event calls SetSwapTexture): every active renderer of the character
// draws with `tex` through a property block, so the shared materials stay as they are.
#include <memory>
#include <string>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/Material.h"

class SwapTexture : public engine::Component {
 public:
  std::shared_ptr<engine::Texture> tex;  // designer-set

  void Start() override;
  void SetSwapTexture(int charaId);
  void Fields(engine::Archive& ar) override;

 private:
  engine::MaterialPropertyBlock block_;
  std::string texName_;
};
