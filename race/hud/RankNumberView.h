#pragma once
// A number from 0 to 4 as a picture (the best rank on the stage map).
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"

class RankNumberView : public engine::Component {
 public:
  static constexpr int kMaxNumber = 4;

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::SpritePtr> numberSprites;

  // Numbers outside 0 .. 4 show the nearest picture.
  void SetNumber(int number);

  void Fields(engine::Archive& ar) override;
};
