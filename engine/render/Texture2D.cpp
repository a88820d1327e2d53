/*
 * Keeps a texture's pixels in two row-by-row arrays: a working store that code edits and a copy of
 * it as last applied. SetPixel and ReadPixels change only the working store, and Apply copies it
 * across whole. EncodeToPNG reads the working store, so it includes edits not yet applied.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/image/Png.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Texture2D::Texture2D(int w, int h, std::string n) : Texture2D(w, h, TextureFormat::RGBA32, std::move(n)) {}

Texture2D::Texture2D(int w, int h, TextureFormat format, std::string n)
    : Texture(std::move(n), std::max(w, 0), std::max(h, 0)), format_(format) {
  // Uses the base class's width and height, already raised to at least 0. RGB24 starts black
  // rather than clear because it holds no transparency.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height),
                 format_ == TextureFormat::RGB24 ? Color::black() : Color::clear());
  // Gives applied reads a full-sized array before the first Apply.
  applied_ = pixels_;
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (format_ == TextureFormat::RGB24) color.a = 1;
  if (Inside(x, y)) pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = color;
}

// Goes through SetPixel, so an RGB24 texture forces alpha to 1 here too. Apply must follow for the
// copy to show in applied reads.
void Texture2D::ReadPixels(const RenderTexture& source) {
  const int w = std::min(width, source.width), h = std::min(height, source.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(x, y, source.GetPixel(x, y));
}

std::string Texture2D::EncodeToPNG(std::string* error) const {
  auto byte = [](float v) {
    // NaN is written as 0, because clamp would let it through to the rounding. Halves round up:
    // 0.5 becomes 127.5, then 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
  };
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The store's row 0 is the bottom; a PNG starts at the top.
      const Color c = GetPixel(x, y);
      // Flips the rows: with height 4, store row 0 goes to image row 3.
      std::uint8_t* p = image.At(x, height - 1 - y);
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = byte(c.a);
    }
  std::string bytes, why;
  if (!EncodePng(image, bytes, why, format_ == TextureFormat::RGB24 ? PngChannels::RGB : PngChannels::RGBA)) {
    // The error pointer is optional; the texture's name is put before the reason.
    if (error) *error = name + ": " + why;
    return {};
  }
  return bytes;
}

Color Texture2D::GetPixel(int x, int y) const {
  return Inside(x, y) ? pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                      : Color::clear();
}

void Texture2D::Apply() {
  applied_ = pixels_;
  ++applyCount_;
}

Color Texture2D::GetAppliedPixel(int x, int y) const {
  return Inside(x, y) ? applied_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                      : Color::clear();
}

}  // namespace engine
