// Render textures have pixels a tool can read: cameras clear them to their background colour,
// blits and copies carry pixels over (scaled to the destination), a renderer may hand in its
// picture, and a pixel texture reads them and writes them as a PNG file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/image/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderTexturePixelsTest : public testing_support::EngineFixture {
 protected:
  static constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
  // A 2 x 2 texture: red and green along the bottom row, blue and white along the top.
  static RenderTexturePtr Quadrants() {
    // Colours go in row by row from the bottom left, so list position y * 2 + x holds pixel (x,
    // y): blue at position 2 is pixel (0, 1). The check is an EXPECT because a gtest ASSERT cannot
    // be used in a function that returns a value.
    auto rt = std::make_shared<RenderTexture>(2, 2);
    EXPECT_TRUE(rt->SetPixels({kRed, kGreen, kBlue, kWhite}));
    return rt;
  }
};

TEST_F(RenderTexturePixelsTest, ACameraClearsItsTargetToItsBackgroundUnlessItKeepsIt) {
  struct Case {
    CameraClearFlags flags;
    bool cleared;
  };
  // For the colour pixels a skybox clear counts as a plain fill with the background colour; a
  // depth-only clear leaves them alone, as Nothing does.
  const Case cases[] = {{CameraClearFlags::SolidColor, true},
                        {CameraClearFlags::Skybox, true},
                        {CameraClearFlags::Depth, false},
                        {CameraClearFlags::Nothing, false}};
  for (const Case& c : cases) {
    auto target = std::make_shared<RenderTexture>(8, 4);
    // The target starts in a colour that is neither the background nor clear, so a kept picture
    // can be told from a cleared one and from one that was never filled.
    target->Clear(kBlue);
    auto* camera = GameObject::Create("Lens")->AddComponent<Camera>();
    camera->clearFlags = c.flags;
    camera->backgroundColor = {0.25f, 0.5f, 0.75f, 1};
    camera->targetTexture = target;
    RunFrames(1);
    const Color expected = c.cleared ? Color{0.25f, 0.5f, 0.75f, 1} : kBlue;
    EXPECT_EQ(target->GetPixel(0, 0), expected) << static_cast<int>(c.flags);
    // (7, 3) is the corner opposite (0, 0) in an 8 x 4 target, so the clear has to reach the far
    // row and column. Column 8 below is one past the last.
    EXPECT_EQ(target->GetPixel(7, 3), expected) << static_cast<int>(c.flags);
    EXPECT_EQ(target->GetPixel(8, 0), Color::clear()) << "outside reads clear";
    // A camera switched off draws nothing, and one destroyed is forgotten.
    camera->gameObject()->SetActive(false);
    // Red replaces whatever the live camera left. For the two clearing flags a camera that still
    // drew would turn it back to the background colour.
    target->Clear(kRed);
    RunFrames(1);
    EXPECT_EQ(target->GetPixel(0, 0), kRed) << static_cast<int>(c.flags);
    GameObject::Destroy(camera->gameObject());
    // The enabled list is read after a frame has run, so the destroyed camera has left it, and the
    // next case starts with no camera from this one.
    RunFrames(1);
    EXPECT_TRUE(Camera::Enabled().empty());
  }
}

TEST_F(RenderTexturePixelsTest, BlitsCarryPixelsScaledToTheDestination) {
  auto source = Quadrants();
  RenderTexture big(4, 4);
  Graphics::Blit(source.get(), &big);
  // Doubling the size turns each source pixel into a 2 x 2 block: columns 0 and 1 read source
  // column 0, columns 2 and 3 read column 1. The table is indexed by y, so its first line is the
  // bottom row.
  const Color rows[4][4] = {{kRed, kRed, kGreen, kGreen},
                            {kRed, kRed, kGreen, kGreen},
                            {kBlue, kBlue, kWhite, kWhite},
                            {kBlue, kBlue, kWhite, kWhite}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.GetPixel(x, y), rows[y][x]) << x << "," << y;

  RenderTexture one(1, 1);
  Graphics::Blit(&big, &one);
  // Shrinking picks a single source pixel, the bottom left one. Averaging the four colours would
  // give 0.5 in red, green and blue instead.
  EXPECT_EQ(one.GetPixel(0, 0), kRed);

  // One colour stays one colour; no source draws clear.
  RenderTexture uniform(64, 64);
  uniform.Clear(kGreen);
  // The destination still holds four colours here, so it becomes uniform only if the blit replaces
  // all sixteen pixels.
  Graphics::Blit(&uniform, &big);
  EXPECT_TRUE(big.IsUniform());
  EXPECT_EQ(big.GetPixel(3, 3), kGreen);
  // The cast gives the null pointer a source type, as Blit takes more than one kind. The
  // destination is green beforehand, so reading clear shows that it was overwritten rather than
  // skipped.
  Graphics::Blit(static_cast<const RenderTexture*>(nullptr), &big);
  EXPECT_EQ(big.GetPixel(0, 0), Color::clear());

  // From a pixel texture.
  Texture2D picture(2, 1);
  picture.SetPixel(0, 0, kBlue);
  picture.SetPixel(1, 0, kWhite);
  RenderTexture wide(4, 2);
  // No Apply comes before this, so the blit takes the pixels as written. From 2 x 1 to 4 x 2,
  // column 1 reads source column 0 and column 2 reads column 1, while both rows read the single
  // source row.
  Graphics::Blit(static_cast<const Texture*>(&picture), &wide);
  EXPECT_EQ(wide.GetPixel(1, 1), kBlue);
  EXPECT_EQ(wide.GetPixel(2, 0), kWhite);
}

TEST_F(RenderTexturePixelsTest, CopiesCarryPixelsAndARendererHandsInOnlyAWholePicture) {
  auto source = Quadrants();
  RenderTexture copy(2, 2);
  ASSERT_TRUE(Graphics::CopyTexture(source.get(), &copy));
  EXPECT_EQ(copy.ReadPixels(), (std::vector<Color>{kRed, kGreen, kBlue, kWhite}));
  RenderTexture other(3, 2);
  // A copy does not scale as a blit does: a destination 3 wide for a source 2 wide is refused, and
  // its pixels stay as they were.
  EXPECT_FALSE(Graphics::CopyTexture(source.get(), &other));
  EXPECT_EQ(other.GetPixel(0, 0), Color::clear());

  // A 2 x 2 texture needs four colours; one is refused as a whole, not written into the first
  // pixel.
  EXPECT_FALSE(copy.SetPixels({kBlue}));
  EXPECT_EQ(copy.GetPixel(0, 0), kRed) << "a short picture changes nothing";
  // Pixel (1, 1) was white until now, so a clear reading means that Release dropped the picture.
  copy.Release();
  EXPECT_EQ(copy.GetPixel(1, 1), Color::clear());
}

TEST_F(RenderTexturePixelsTest, ThePngOfAnRgbTextureHasItsTopRowFirstAndNoAlpha) {
  auto source = Quadrants();
  Texture2D picture(2, 2, TextureFormat::RGB24);
  picture.ReadPixels(*source);
  std::string error;
  const std::string png = picture.EncodeToPNG(&error);
  ASSERT_FALSE(png.empty()) << error;
  Image image;
  ASSERT_TRUE(DecodePng(png, image, error)) << error;
  // The lambda holds image by reference, so after the second decode below it reads the new picture
  // without being made again.
  auto rgba = [&](int x, int y) {
    const auto* p = image.At(x, y);
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // Texture rows count from the bottom and PNG rows from the top, so texture row y lands on image
  // row height - 1 - y: blue at (0, 1) comes out at (0, 0).
  EXPECT_EQ(rgba(0, 0), (std::vector<int>{0, 0, 255, 255})) << "blue is on the top row";
  EXPECT_EQ(rgba(1, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(rgba(0, 1), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(rgba(1, 1), (std::vector<int>{0, 255, 0, 255}));

  // Channels beyond 0 to 1 are clamped; a larger texture keeps what the source does not cover.
  Texture2D bigger(3, 1, TextureFormat::RGBA32);
  // This pixel lies outside the 2 x 2 source, so it must survive ReadPixels. Encoded, 1.5 becomes
  // 255, -1 becomes 0, and 0.5 * 255 = 127.5 rounds to 128. Alpha 0 is kept, as this format stores
  // it.
  bigger.SetPixel(2, 0, {1.5f, -1.0f, 0.5f, 0.0f});
  bigger.ReadPixels(*source);
  ASSERT_TRUE(DecodePng(bigger.EncodeToPNG(), image, error)) << error;
  EXPECT_EQ(rgba(0, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(rgba(2, 0), (std::vector<int>{255, 0, 128, 0}));

  // A texture without pixels has no PNG: the result is an empty string and the reason goes into
  // error.
  Texture2D empty(0, 0);
  EXPECT_TRUE(empty.EncodeToPNG(&error).empty());
  EXPECT_FALSE(error.empty());
}

TEST_F(RenderTexturePixelsTest, StoredTexturesAreSharedByNameWithinAWorld) {
  RenderTexturePtr a = RenderTexture::Stored("RT_TestRenderTexture");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(RenderTexture::Stored("RT_TestRenderTexture"), a);
  EXPECT_GT(a->width, 0);
  EXPECT_EQ(a->storedName(), "RT_TestRenderTexture");
  EXPECT_EQ(RenderTexture::Stored("RT_NoSuchTexture"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("no stored render texture \"RT_NoSuchTexture\""));
  // The pointer a keeps the old texture alive across the reset, so a new one cannot get the same
  // address and compare equal by chance.
  engine::Engine::Reset();
  EXPECT_NE(RenderTexture::Stored("RT_TestRenderTexture"), a) << "a new world makes its own";
}

TEST_F(RenderTexturePixelsTest, ABrokenTableOrSizeIsLoggedAndGivesNoTexture) {
  const auto assets = Application::AssetsPath();
  struct Case {
    const char* table;
    const char* logged;
  };
  const Case cases[] = {
      {"[1, 2", "is not a table of render textures"},
      {R"({"RT_Huge": {"width": 100000, "height": 2}})", "has a size outside"},
      {R"({"RT_Huge": {"width": -4, "height": 2}})", "has a size outside"},
  };
  for (const Case& c : cases) {
    // A fresh world keeps one case's stored textures from serving the next. The log is cleared
    // too, because the last two cases expect the same message and the earlier one would satisfy
    // the later.
    engine::Engine::Reset();
    log.Clear();
    ASSERT_TRUE(Files::WriteAll(dataDir / "render" / "render_textures.json", c.table));
    Application::SetAssetsPath(dataDir);
    EXPECT_EQ(RenderTexture::Stored("RT_Huge"), nullptr) << c.table;
    // The real assets path comes back before the log check. The ASSERT above stands before the
    // path is changed, so a failed write cannot leave it pointing at the test data.
    Application::SetAssetsPath(assets);
    EXPECT_TRUE(log.ContainsSubstring(c.logged)) << c.table;
  }
}

}  // namespace
