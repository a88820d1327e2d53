#pragma once
// Render textures and the passes that draw into them, as data. Nothing is drawn headless;
// instead every texture remembers what it holds: each blit gives its destination new
// content that records the content it was drawn from and the material it was drawn
// through (a copy of the material as it was at that moment), and a texture copy shares the
// source's content. So a chain of passes (a height map baked from last frame's height map)
// can be followed and tested.
//
// Beside the content a render texture has pixels (row 0 at the bottom), so a tool can read
// what it shows: a camera that draws into it clears it to its background colour each frame,
// a blit or copy carries the source's pixels over, and a real renderer may hand in what it
// drew (SetPixels). A texture holding one colour stores only that colour.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, RFloat = 14, RHalf = 15, R8 = 16 };

// What a texture holds. Content id 0 is the empty texture.
struct TextureContent {
  long long id = 0;
  long long sourceId = 0;  // the content this one was drawn from (0: none)
  std::shared_ptr<const Material> material;  // the pass's material as it was when drawn
};

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                std::string name = "RenderTexture")
      : Texture(std::move(name), width, height), depth(depth), format(format) {}

  int depth;
  RenderTextureFormat format;

  const TextureContent& content() const { return content_; }
  void SetContent(TextureContent c) { content_ = std::move(c); }
  // Empties the texture (content id 0, every pixel clear).
  void Release() {
    content_ = {};
    Clear(Color::clear());
  }

  // Every pixel this colour.
  void Clear(Color color);
  // A pixel outside the texture reads as clear.
  Color GetPixel(int x, int y) const;
  // Every pixel, row 0 at the bottom (width * height of them).
  std::vector<Color> ReadPixels() const;
  // A renderer's picture, row 0 at the bottom; false (nothing changes) unless it holds
  // width * height pixels.
  bool SetPixels(std::vector<Color> pixels);
  // Whether every pixel holds one colour (then GetPixel(0, 0) is it).
  bool IsUniform() const { return pixels_.empty(); }

  // The name of the stored render texture it was made from (empty for one made by code).
  const std::string& storedName() const { return storedName_; }

  // The stored render textures of assets/render/render_textures.json ({"RT_Name": {"width": 256,
  // "height": 256, "format": "ARGB32"}}): one shared texture per name in each world, so a camera
  // and a tool that name it draw into and read the same one. Null, with an error in the log,
  // for a name the table lacks.
  static std::shared_ptr<RenderTexture> Stored(const std::string& name);

 private:
  // The pixel at (x, y) of a texture of this size, sampled from this one (nearest pixel).
  Color Sample(int x, int y, int w, int h) const;
  friend class Graphics;

  TextureContent content_;
  Color fill_ = Color::clear();
  std::vector<Color> pixels_;  // empty while every pixel is fill_
  std::string storedName_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// In documents a render texture is the name of a stored one.
void to_json(nlohmann::json& j, const RenderTexturePtr& texture);
void from_json(const nlohmann::json& j, RenderTexturePtr& texture);

class Graphics {
 public:
  // A full-texture pass: draws source into dest through material (a plain copy without
  // one). dest gets new content drawn from source's content, and source's pixels scaled to
  // its size (nearest pixel; what a material's shader would change is not computed here).
  // A missing source draws clear pixels. A missing destination is logged and nothing happens.
  static void Blit(const RenderTexture* source, RenderTexture* dest, const Material* material = nullptr);
  // The same from a plain texture (its content is not followed; a pixel texture's pixels are
  // carried over).
  static void Blit(const Texture* source, RenderTexture* dest, const Material* material = nullptr);
  // Copies one texture (content and pixels) into another of the same size and format; false
  // (and an error in the log) when they differ or one is missing.
  static bool CopyTexture(const RenderTexture* source, RenderTexture* dest);
  // Blits done since start-up (diagnostics).
  static long long BlitCount();
};

}  // namespace engine
