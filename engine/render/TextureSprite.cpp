/*
 * Builds a sprite from part of a texture and works out its size and local bounds in world units.
 * Create fixes the rect and scale first, because the size is derived from both.
 */
#include "engine/render/TextureSprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<TextureSprite> TextureSprite::Create(Texture2DPtr texture, Rect rect, Vector2 pivot,
                                                     float pixelsPerUnit) {
  auto sprite = std::make_shared<TextureSprite>();
  if (texture) {
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    const float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
    // The far edges are clamped from the near ones, so width and height cannot go negative. On a
    // texture 100 wide, x -10 with width 50 becomes x 0 with width 40.
    const float x1 = std::clamp(rect.x + rect.width, x0, w), y1 = std::clamp(rect.y + rect.height, y0, h);
    rect = {x0, y0, x1 - x0, y1 - y0};
    sprite->name = texture->name;
  } else {
    // Without a texture the rect is empty, so the size is zero.
    rect = {};
  }
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
  sprite->size = {rect.width / sprite->pixelsPerUnit, rect.height / sprite->pixelsPerUnit};
  return sprite;
}

Bounds TextureSprite::bounds() const {
  const Vector3 extents{size.x * 0.5f, size.y * 0.5f, 0};
  // The centre is the rect's middle measured from the pivot: size 2 by 1 with pivot (0, 0) gives
  // centre (1, 0.5).
  return {{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0}, extents};
}

}  // namespace engine
