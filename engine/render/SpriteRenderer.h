#pragma once
// Sprites (named pictures) and the renderer that shows one with a tint colour.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Archive.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite {
 public:
  explicit Sprite(std::string name = "Sprite", Vector2 size = {1, 1}) : name(std::move(name)), size(size) {}
  // Polymorphic so that a renderer can tell a sprite cut from a texture.
  virtual ~Sprite() = default;
  Sprite(const Sprite&) = default;
  Sprite& operator=(const Sprite&) = default;
  std::string name;
  Vector2 size;
};
using SpritePtr = std::shared_ptr<Sprite>;

// A sprite is stored by name (null for none).
void to_json(nlohmann::json& j, const SpritePtr& sprite);
void from_json(const nlohmann::json& j, SpritePtr& sprite);

class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  // The tint's alpha alone.
  void SetAlpha(float alpha) { color.a = alpha; }

  void Fields(Archive& ar) override;
};

}  // namespace engine
