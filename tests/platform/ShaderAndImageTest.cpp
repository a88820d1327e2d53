// Shader builds report the driver's log; the PNG encoder writes what it is given.
#include "PixelFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/render/ShaderProgram.h"

namespace platform_test {
namespace {

// One test hands GLSL sources to ShaderProgram::Build and reads the error string it fills; the
// other draws a scene, writes it as a PNG, reads it back and compares the two images. Both also go
// through the failing paths, where the call must return false.
class ShaderAndImageTest : public PixelFixture {};

TEST_F(ShaderAndImageTest, AShaderThatDoesNotCompileOrLinkComesBackWithTheDriversLog) {
  // This sound pair lends its good half to the broken cases, so each failure belongs to a single
  // stage. The pair is built together at the end to show that it really is sound.
  const char* vs = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
  const char* fs = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
  // In the last case helper() is declared but has no body. That is legal while compiling, so the
  // fault only appears at the link step.
  struct Case {
    const char* vertex;
    const char* fragment;
    const char* reason;
  } cases[] = {
      {"#version 330 core\nvoid main() { gl_Position = undefinedThing; }\n", fs, "the broken vertex shader does not compile: "},
      {vs, "#version 330 core\nout vec4 c;\nvoid main() { c = 1.0 +; }\n", "the broken fragment shader does not compile: "},
      {vs, "#version 330 core\nout vec4 c;\nvoid helper();\nvoid main() { helper(); c = vec4(1.0); }\n",
       "the broken shader does not link: "},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps an earlier log from satisfying a later check.
    std::string error;
    EXPECT_FALSE(platform::ShaderProgram::Build("broken", c.vertex, c.fragment, error));
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the reason.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    EXPECT_GT(error.size(), std::string(c.reason).size()) << "the log is missing";
  }
  std::string error;
  EXPECT_TRUE(platform::ShaderProgram::Build("fine", vs, fs, error)) << error;
}

TEST_F(ShaderAndImageTest, AScreenshotRoundTripsThroughPngTopRowFirst) {
  // Red above, blue below: the rows must not come out upside down.
  MakeCamera({0, 0, 1, 1});
  auto* top = engine::GameObject::Create("Top")->AddComponent<engine::SpriteRenderer>();
  top->sprite = std::make_shared<engine::Sprite>("Band", engine::Vector2{4, 1});
  top->color = {1, 0, 0, 1};
  // Raising the band leaves the picture different above and below its middle, so a flipped image
  // would show.
  top->transform()->SetPosition({0, 0.7f, 2});
  const platform::Image drawn = Draw();
  const auto file = dataDir / "shot.png";
  std::string error;
  ASSERT_TRUE(platform::WritePng(file, drawn, error)) << error;
  platform::Image read;
  ASSERT_TRUE(platform::ReadPng(file, read, error)) << error;
  EXPECT_EQ(read.width, kSize);
  // PNG is lossless, so the bytes must match exactly. Equality alone does not say which row comes
  // first; the two pixel checks do, with red at row 4 and blue near the last row.
  EXPECT_EQ(read.rgba, drawn.rgba);
  EXPECT_TRUE(Near(PixelAt(read, kSize / 2, 4), {255, 0, 0})) << Show(PixelAt(read, kSize / 2, 4));
  EXPECT_TRUE(Near(PixelAt(read, kSize / 2, kSize - 4), {0, 0, 255}));

  // The three failures are a folder that does not exist, an image without pixels, and a file that
  // was not written.
  EXPECT_FALSE(platform::WritePng(dataDir / "no-such-folder" / "shot.png", drawn, error));
  EXPECT_FALSE(platform::WritePng(file, platform::Image{}, error));
  EXPECT_FALSE(platform::ReadPng(dataDir / "missing.png", read, error));
}

}  // namespace
}  // namespace platform_test
