/*
 * Passes a sprite renderer's settings through the archive, with the sprite reduced to its name.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/Registry.h"

namespace engine {

void to_json(nlohmann::json& j, const SpritePtr& sprite) {
  j = sprite ? nlohmann::json(sprite->name) : nlohmann::json(nullptr);
}

// Each load builds a new Sprite of the default 1 by 1 size: the size is not stored, and equal
// names do not share an object.
void from_json(const nlohmann::json& j, SpritePtr& sprite) {
  if (j.is_null()) sprite.reset();
  else sprite = std::make_shared<Sprite>(j.get<std::string>());
}

void SpriteRenderer::Fields(Archive& ar) {
  Renderer::Fields(ar);
  ar("sprite", sprite);
  ar("color", color);
  ar("flipX", flipX);
  ar("flipY", flipY);
}

ENGINE_REGISTER_COMPONENT(SpriteRenderer)

}  // namespace engine
