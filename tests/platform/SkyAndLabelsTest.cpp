// A camera that clears to its skybox shows a sky (deeper blue overhead, a light horizon, the
// sun's glow toward the scene's sun), and a panel's label is set with the face's own widths.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PixelFixture.h"
#include "engine/Files.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/render/GlyphAtlas.h"

namespace platform_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

int Brightness(Rgb c) { return c.r + c.g + c.b; }

class SkyTest : public PixelFixture {
 protected:
  engine::Camera* MakeSkyCamera(Quaternion turn = Quaternion::identity()) {
    engine::Camera* cam = MakeCamera({1, 0, 1, 1});  // a magenta that no sky shows
    cam->clearFlags = engine::CameraClearFlags::Skybox;
    cam->transform()->SetRotation(turn);
    return cam;
  }
  // The average of a row's middle half.
  static Rgb Row(const platform::Image& image, int y) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int x = image.width / 4; x < image.width * 3 / 4; ++x, ++n) {
      const Rgb c = PixelAt(image, x, y);
      r += c.r;
      g += c.g;
      b += c.b;
    }
    return {r / n, g / n, b / n};
  }
};

TEST_F(SkyTest, TheSkyIsDeeperBlueOverheadThanAtItsLightHorizonAndHazyBelowIt) {
  MakeSkyCamera();
  const platform::Image level = Draw();
  const Rgb top = Row(level, 0), horizon = Row(level, kSize / 2), bottom = Row(level, kSize - 1);
  EXPECT_GT(top.b, top.r + 60) << "blue overhead " << Show(top);
  EXPECT_GT(Brightness(horizon), Brightness(top) + 60) << "the horizon is lighter " << Show(horizon) << " " << Show(top);
  EXPECT_LT(Brightness(bottom), Brightness(horizon) - 30) << "below the horizon the haze darkens " << Show(bottom);
  for (const Rgb c : {top, horizon, bottom}) EXPECT_FALSE(Near(c, {255, 0, 255}, 60)) << "the clear colour shows " << Show(c);
  // Across a level row the sky is the same: only the height above the horizon counts.
  EXPECT_TRUE(Near(PixelAt(level, 2, 3), PixelAt(level, kSize - 3, 3), 4));

  // Straight up the zenith fills the view: darker and bluer than the level view's top.
  engine::Engine::Reset();
  MakeSkyCamera(Quaternion::Euler(-90, 0, 0));
  const Rgb zenith = PixelAt(Draw(), kSize / 2, kSize / 2);
  EXPECT_LT(Brightness(zenith), Brightness(top)) << Show(zenith) << " " << Show(top);
  EXPECT_GT(zenith.b, zenith.r + 80) << Show(zenith);
}

TEST_F(SkyTest, TheSunGlowsWhereTheScenesLightComesFromAndMeshesStandBeforeTheSky) {
  // The sun low ahead, a little above the horizon; the view looks straight at it.
  const Quaternion towardSun = Quaternion::Euler(-10, 30, 0);
  struct Case {
    const char* what;
    bool sunAhead;
  } cases[] = {{"the sun ahead", true}, {"the sun behind", false}};
  Rgb centre[2];
  for (int i = 0; i < 2; ++i) {
    engine::Engine::Reset();
    MakeSkyCamera(towardSun);
    auto* light = GameObject::Create("Sun")->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    // A light travels away from its sun: toward the camera when the sun is ahead.
    light->transform()->SetRotation(cases[i].sunAhead ? towardSun * Quaternion::Euler(0, 180, 0) : towardSun);
    centre[i] = PixelAt(Draw(), kSize / 2, kSize / 2);
    SCOPED_TRACE(cases[i].what);
  }
  EXPECT_GT(centre[0].r, 235) << Show(centre[0]);
  EXPECT_GT(centre[0].g, 220) << Show(centre[0]);
  EXPECT_GT(Brightness(centre[0]), Brightness(centre[1]) + 80) << Show(centre[0]) << " " << Show(centre[1]);

  // A cube before the sun still covers it.
  engine::Engine::Reset();
  MakeSkyCamera();
  GameObject* cube = GameObject::Create("Cube");
  cube->transform()->SetPosition({0, 0, 3});
  auto* r = cube->AddComponent<engine::MeshRenderer>();
  auto m = std::make_shared<engine::Material>("M_TestCube");
  m->SetColor("_Color", {1, 0, 0, 1});
  r->SetSharedMaterial(m);
  const Rgb c = PixelAt(Draw(), kSize / 2, kSize / 2);
  EXPECT_TRUE(c.r > 120 && c.g < 40 && c.b < 40) << Show(c);
}

class PanelLabelTest : public PixelFixture {};

// The columns that hold the label's white ink.
std::vector<bool> InkColumns(const platform::Image& image) {
  std::vector<bool> ink(static_cast<size_t>(image.width), false);
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < image.height; ++y)
      if (PixelAt(image, x, y).r > 160) ink[static_cast<size_t>(x)] = true;
  return ink;
}

TEST_F(PanelLabelTest, APanelsLabelIsSetWithTheFacesWidthsNotInEqualCells) {
  if (platform::GlyphAtlas::FindFont().empty()) GTEST_SKIP() << "no packaged font";
  // A narrow letter beside a wide one: in equal cells the narrow one stands alone in the
  // middle of its cell, far from its neighbour; set as the face sets it, the two nearly touch.
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "looks.json", R"({"sprites": {
    "UI_Panel": {"size": [1.0, 0.5], "color": [0, 0, 1, 1], "label": "iW"}}})"));
  settings.materialTable = dataDir / "looks.json";
  std::string error;
  renderer = platform::SceneRenderer::Create(settings, error);
  ASSERT_TRUE(renderer) << error;
  MakeCamera();
  auto* go = GameObject::Create("UI_Panel");
  go->transform()->SetPosition({0, 0, 1});
  go->AddComponent<engine::SpriteRenderer>()->sprite = std::make_shared<engine::Sprite>("UI_Panel");
  const platform::Image image = Draw(128, 128);
  const std::vector<bool> ink = InkColumns(image);
  const auto first = std::find(ink.begin(), ink.end(), true);
  ASSERT_NE(first, ink.end()) << "no label drawn";
  const int left = static_cast<int>(first - ink.begin());
  const int right = static_cast<int>(ink.rend() - std::find(ink.rbegin(), ink.rend(), true)) - 1;
  // The widest run of blank columns inside the ink: the gap between the two letters.
  int gap = 0;
  for (int x = left, run = 0; x <= right; ++x) {
    run = ink[static_cast<size_t>(x)] ? 0 : run + 1;
    gap = std::max(gap, run);
  }
  const int span = right - left + 1;
  EXPECT_GT(gap, 0) << "two letters";
  EXPECT_LT(gap * 100 / span, 15) << "gap " << gap << " of " << span << " columns";
  // Fitted inside the panel: 1 m at 1 m away with a 60 degree view is 111 of the 128 columns.
  EXPECT_LT(span, 111 * 90 / 100);
  EXPECT_GT(span, 111 / 3);
}

}  // namespace
}  // namespace platform_test
