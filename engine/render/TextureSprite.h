#pragma once
// A sprite cut from a texture: a rect in pixels, a pivot (0 to 1 across the rect, (0, 0) the
// bottom-left corner) and the pixels per world unit. Its size in world units is the rect
// divided by the pixels per unit; its local bounds sit around the pivot.
#include <memory>

#include "engine/Bounds.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureSprite : public Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  // A rect reaching outside the texture is cut to it; a pixels-per-unit of 0 or less takes
  // the default.
  static std::shared_ptr<TextureSprite> Create(Texture2DPtr texture, Rect rect, Vector2 pivot,
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);

  Texture2DPtr texture;
  Rect rect;
  Vector2 pivot;
  float pixelsPerUnit = kDefaultPixelsPerUnit;

  // In the sprite's own space (the pivot at the origin).
  Bounds bounds() const;

  TextureSprite() : Sprite("Sprite", {0, 0}) {}
};

using TextureSpritePtr = std::shared_ptr<TextureSprite>;

}  // namespace engine
