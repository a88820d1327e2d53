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

class Texture2D : public Texture {
 public:
  // Every pixel starts clear (0, 0, 0, 0). A negative size counts as 0.
  Texture2D(int width, int height, std::string name = "Texture2D");

  // A pixel outside the texture is ignored by SetPixel and reads as clear.
  void SetPixel(int x, int y, Color color);
  Color GetPixel(int x, int y) const;

  // Uploads the pixel store; GetAppliedPixel reads what was uploaded.
  void Apply();
  Color GetAppliedPixel(int x, int y) const;
  int applyCount() const { return applyCount_; }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::vector<Color> pixels_;
  std::vector<Color> applied_;
  int applyCount_ = 0;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace engine
