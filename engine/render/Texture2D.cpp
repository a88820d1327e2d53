#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {

Texture2D::Texture2D(int w, int h, std::string n) : Texture(std::move(n), std::max(w, 0), std::max(h, 0)) {
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color::clear());
  applied_ = pixels_;
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (Inside(x, y)) pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = color;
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
