#pragma once
// Render textures and the passes that draw into them, as data. Nothing is drawn headless;
// instead every texture remembers what it holds: each blit gives its destination new
// content that records the content it was drawn from and the material it was drawn
// through (a copy of the material as it was at that moment), and a texture copy shares the
// source's content. So a chain of passes (a height map baked from last frame's height map)
// can be followed and tested.
#include <memory>
#include <string>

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
  // Empties the texture (content id 0).
  void Release() { content_ = {}; }

 private:
  TextureContent content_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class Graphics {
 public:
  // A full-texture pass: draws source into dest through material (a plain copy without
  // one). dest gets new content drawn from source's content. A missing destination is
  // logged and nothing happens.
  static void Blit(const RenderTexture* source, RenderTexture* dest, const Material* material = nullptr);
  // The same from a plain texture (its content is not followed).
  static void Blit(const Texture* source, RenderTexture* dest, const Material* material = nullptr);
  // Copies one texture into another of the same size and format; false (and an error in
  // the log) when they differ or one is missing.
  static bool CopyTexture(const RenderTexture* source, RenderTexture* dest);
  // Blits done since start-up (diagnostics).
  static long long BlitCount();
};

}  // namespace engine
