#pragma once
// A colour and depth framebuffer to draw a view into: multisampled when anti-aliasing asks,
// resolved into a plain texture that a material can sample, the window can show and a
// screenshot can read.
#include <cstdint>
#include <vector>

#include "platform/image/PngFile.h"

namespace platform {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)allocates when the size or sample count changed. Samples above the driver's limit
  // are lowered to it; 1 or less draws without multisampling.
  void Ensure(int width, int height, int samples);
  // Binds the framebuffer to draw into.
  void BindForDrawing() const;
  // Makes the resolved texture hold what was drawn.
  void Resolve() const;
  // The resolved pixels, top row first.
  Image Read() const;
  // The resolved pixels as GL holds them: RGBA, bottom row first, alpha as drawn (into `rgba`,
  // resized to width * height * 4).
  void ReadBottomUp(std::vector<std::uint8_t>& rgba) const;
  // Copies the resolved picture onto the window's framebuffer, scaled to its size.
  void ShowOnScreen(int screenWidth, int screenHeight) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  unsigned colorTexture() const { return resolvedColor_; }

 private:
  void Free();
  int width_ = 0, height_ = 0, samples_ = 0;
  unsigned drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;   // multisampled (or the plain one)
  unsigned resolvedFbo_ = 0, resolvedColor_ = 0;            // what is read and sampled
};

}  // namespace platform
