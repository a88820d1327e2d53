#pragma once
// A rank's picture (ranks 1 to n), reused by the stage map's score and the item views.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

class RankIconView : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::SpritePtr> rankSprites;

  // Ranks outside 1 .. the number of pictures show the nearest one.
  void SetRank(int rank);

  void Fields(engine::Archive& ar) override;
};
