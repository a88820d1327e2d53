#pragma once
// A texture whose pixels code can write and read: a colour per pixel, row 0 at the bottom.
// SetPixel changes the pixel store; Apply hands the store to the renderer (headless, it only
// counts uploads), so what a frame would show is the store as of the last Apply.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Material.h"

namespace engine {

class RenderTexture;

// RGB24 keeps no alpha: its pixels read with alpha 1, and its PNG has three channels.
enum class TextureFormat { RGBA32, RGB24 };

class Texture2D : public Texture {
 public:
  // Every pixel starts clear (0, 0, 0, 0). A negative size counts as 0.
  Texture2D(int width, int height, std::string name = "Texture2D");
  Texture2D(int width, int height, TextureFormat format, std::string name = "Texture2D");

  TextureFormat format() const { return format_; }

  // A pixel outside the texture is ignored by SetPixel and reads as clear.
  void SetPixel(int x, int y, Color color);
  Color GetPixel(int x, int y) const;

  // Uploads the pixel store; GetAppliedPixel reads what was uploaded.
  void Apply();
  Color GetAppliedPixel(int x, int y) const;
  int applyCount() const { return applyCount_; }

  // Copies a render texture's pixels into the store, from (0, 0) up to the smaller of the two
  // sizes; the rest stays as it was.
  void ReadPixels(const RenderTexture& source);
  // The pixel store as a PNG file's bytes (channels 0 to 1 written as 0 to 255, the top row
  // first as PNG files go); empty, with the reason in `error`, for a texture without pixels.
  std::string EncodeToPNG(std::string* error = nullptr) const;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::vector<Color> pixels_;
  std::vector<Color> applied_;
  int applyCount_ = 0;
  TextureFormat format_ = TextureFormat::RGBA32;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace engine
