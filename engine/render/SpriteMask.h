#pragma once
// A mask that lets sprites show only where its own sprite is (headless: it keeps the sprite).
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class SpriteMask : public Component {
 public:
  SpritePtr sprite;
  void Fields(Archive& ar) override { ar("sprite", sprite); }
};

}  // namespace engine
