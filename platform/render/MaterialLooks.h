#pragma once
// How a material looks when drawn: which of our shaders and which colour. A colour the game
// set on the material ("_Color") wins; otherwise the designers' table by material name
// (assets/render/materials.json); otherwise a soft colour picked from the name, so two
// unlisted materials still tell apart.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/Math.h"

namespace engine {
class Material;
}

namespace platform {

enum class ShaderKind { Unlit, Lit, Transparent, Additive };

struct MaterialLook {
  ShaderKind shader = ShaderKind::Lit;
  engine::Color color{0.7f, 0.7f, 0.7f, 1};
};

// A named picture: the size it is drawn at and its art (a PNG beside the table), or, without
// art, a panel colour and a short label drawn on it.
struct SpriteLook {
  float width = 0, height = 0;  // metres
  engine::Color color{1, 1, 1, 1};
  std::string label;
  std::filesystem::path picture;  // empty: no art
};

class MaterialLooks {
 public:
  // A missing file gives an empty table; a broken one is logged and gives an empty table.
  static MaterialLooks Load(const std::filesystem::path& file);
  // A table from a JSON text (tests); pictures are found in `folder`. False with the reason
  // for a text that is not a table.
  bool Parse(const std::string& text, std::string& error, const std::filesystem::path& folder = {});

  MaterialLook Look(const engine::Material* material) const;
  // The look of a named sprite from the table's "sprites" section; nullptr when unlisted.
  const SpriteLook* Sprite(const std::string& name) const;
  // Colour keywords of shader kinds: "unlit", "lit", "transparent", "additive".
  static bool KindFromName(const std::string& name, ShaderKind& kind);

 private:
  std::unordered_map<std::string, MaterialLook> byName_;
  std::unordered_map<std::string, SpriteLook> sprites_;
};

}  // namespace platform
