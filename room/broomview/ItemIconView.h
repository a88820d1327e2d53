#pragma once
// A shop row's icon: a broom's or an accessory's picture by item id (pictures from id 1).
#include <vector>

#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

class ItemIconView : public engine::Component {
 public:
  // The shop's row categories that carry a broom or an accessory.
  static constexpr int CategoryBroom = 1;
  static constexpr int CategoryMod = 2;
  static constexpr int CategoryBroomMagicStone = 11;
  static constexpr int CategoryModMagicStone = 12;

  engine::Ref<engine::SpriteRenderer> iconSpriteRenderer;
  std::vector<engine::SpritePtr> broomSprites;
  std::vector<engine::SpritePtr> modSprites;

  // Other categories change nothing; an id outside the pictures is logged and the icon is
  // left as it was.
  void SetIcon(int itemId, int shopCategory);

  void Fields(engine::Archive& ar) override {
    ar("iconSpriteRenderer", iconSpriteRenderer);
    ar("broomSprites", broomSprites);
    ar("modSprites", modSprites);
  }
};
