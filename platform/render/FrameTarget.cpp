/*
 * Owns the GL objects a view is drawn into and the plain texture it ends up in. Each frame runs
 * Ensure, BindForDrawing, the drawing itself, then Resolve; reading back, showing on screen and
 * sampling the texture all use the resolved side. Without multisampling both sides are one
 * framebuffer and Resolve has nothing to do. The GL context must be current for each call that
 * touches GL, the destructor included.
 */
#include "platform/render/FrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace platform {

FrameTarget::~FrameTarget() { Free(); }

void FrameTarget::Free() {
  // Without multisampling both names are the same framebuffer, which the next line deletes once.
  // Zeroing the names afterwards makes a second Free harmless.
  if (drawFbo_ && drawFbo_ != resolvedFbo_) glDeleteFramebuffers(1, &drawFbo_);
  if (resolvedFbo_) glDeleteFramebuffers(1, &resolvedFbo_);
  if (drawColor_) glDeleteRenderbuffers(1, &drawColor_);
  if (drawDepth_) glDeleteRenderbuffers(1, &drawDepth_);
  if (resolvedColor_) glDeleteTextures(1, &resolvedColor_);
  drawFbo_ = drawColor_ = drawDepth_ = resolvedFbo_ = resolvedColor_ = 0;
}

void FrameTarget::Ensure(int width, int height, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamping comes before the comparison below: with a limit of 8, asking for 16 on every frame
  // compares 8 with 8 and does not reallocate.
  samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
  if (width == width_ && height == height_ && samples == samples_ && resolvedFbo_) return;
  Free();
  width_ = width;
  height_ = height;
  samples_ = samples;

  glGenTextures(1, &resolvedColor_);
  glBindTexture(GL_TEXTURE_2D, resolvedColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has a single level, and GL's default minifying filter expects mipmaps, without
  // which sampling it would fail.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &resolvedFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor_, 0);

  glGenRenderbuffers(1, &drawDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  if (samples > 1) {
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenRenderbuffers(1, &drawColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
  } else {
    // Without multisampling the picture is drawn straight into the texture.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    drawFbo_ = resolvedFbo_;
  }
  // Depth goes to whichever framebuffer was bound last: the multisampled one, or the resolved one
  // when they are shared.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

void FrameTarget::Resolve() const {
  if (drawFbo_ == resolvedFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
  // A multisample resolve needs source and destination of equal size. Depth is not copied, so it
  // stays with the drawing side.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image FrameTarget::Read() const {
  Image image;
  image.width = width_;
  image.height = height_;
  ReadBottomUp(image.rgba);
  // GL's rows start at the bottom; an image's at the top.
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  // Rows are swapped in pairs from the outside in: with height 5, 0 swaps with 4 and 1 with 3,
  // while row 2 stays put.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * row;
    std::uint8_t* b = image.rgba.data() + static_cast<size_t>(height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The picture is opaque whatever alpha the passes left behind.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void FrameTarget::ReadBottomUp(std::vector<std::uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  // This reads the resolved side, so a multisampled drawing must go through Resolve first.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void FrameTarget::ShowOnScreen(int screenWidth, int screenHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The source has one sample per pixel, so this blit may scale. It fills the whole screen area,
  // so 1280 by 720 shown on 800 by 800 is stretched.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
