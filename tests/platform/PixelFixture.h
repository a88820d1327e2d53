/*
 * Builds a fresh GL context and scene renderer for each test on top of the engine fixture. A test
 * sets up cameras and objects, then calls Draw, which renders the scene into a frame target and
 * reads it back as an image. PixelAt and Near then check single pixels of it.
 */
#pragma once
// Pixel tests: a small offscreen GL view (SDL's offscreen driver, no display needed) that
// draws the test's scene and hands back the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "platform/image/PngFile.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/GlContext.h"
#include "platform/render/SceneRenderer.h"
#include "support/EngineFixture.h"

namespace platform_test {

struct Rgb {
  int r, g, b;
};

// Row 0 is the top of the picture, so a higher world y gives a smaller row.
inline Rgb PixelAt(const platform::Image& image, int x, int y) {
  const auto* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

// Each channel must be within the tolerance, ends included: by default 243 matches 255, 242 does
// not.
inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class PixelFixture : public testing_support::EngineFixture {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    EngineFixture::SetUp();
    std::string error;
    gl = platform::GlContext::Open({false, kSize, kSize, "pixel test"}, error);
    ASSERT_TRUE(gl) << error;
    renderer = platform::SceneRenderer::Create(settings, error);
    ASSERT_TRUE(renderer) << error;
  }
  // The renderer and target go before the context, since GL objects can only be released while it
  // exists.
  void TearDown() override {
    renderer.reset();
    target.reset();
    gl.reset();
    EngineFixture::TearDown();
  }

  // A camera at the origin looking along +z, clearing to `background`.
  engine::Camera* MakeCamera(engine::Color background = {0, 0, 0, 1}) {
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    // Tests project by this angle: at z = 3 the square view reaches 3 * tan(30°), about 1.73, each
    // way.
    cam->fieldOfView = 60;
    return cam;
  }

  platform::Image Draw(int width = kSize, int height = kSize) {
    // Made on the first draw and kept, so later draws may ask for another size.
    if (!target) target = std::make_unique<platform::FrameTarget>();
    target->Ensure(width, height, 1);
    renderer->Render(*target, {platform::EyeView{}});
    return target->Read();
  }

  platform::SceneRenderer::Settings settings;
  std::unique_ptr<platform::GlContext> gl;
  std::unique_ptr<platform::SceneRenderer> renderer;
  std::unique_ptr<platform::FrameTarget> target;
};

}  // namespace platform_test
