#pragma once
// An accessory's icon: picture 0 for an empty slot, picture n for accessory n.
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

class ModIconView : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> modSpriteRenderer;
  std::vector<engine::SpritePtr> modSprites;

  engine::SpriteRenderer* ModSpriteRenderer() const { return modSpriteRenderer.get(); }
  // The id is clamped to the pictures.
  void SetId(int accessoryId);

  void Fields(engine::Archive& ar) override {
    ar("modSpriteRenderer", modSpriteRenderer);
    ar("modSprites", modSprites);
  }
};
