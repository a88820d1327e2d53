// The shipped meshes load, a mesh without a good file falls back to its bounds box, and the
// material table decides shader and colour below what the game sets on a material.
#include "PixelFixture.h"
#include "engine/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/render/MaterialLooks.h"
#include "platform/render/MeshLibrary.h"

namespace platform_test {
namespace {

using platform::MaterialLooks;
using platform::ShaderKind;

class MeshesAndLooksTest : public PixelFixture {};

TEST_F(MeshesAndLooksTest, EveryShippedMeshLoadsFromItsFile) {
  const auto folder = engine::Application::AssetsPath() / "meshes";
  platform::MeshLibrary library(folder);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().extension() != ".gltf") continue;
    ++files;
    const platform::GpuMesh& m = library.Get(e.path().stem().string());
    EXPECT_TRUE(m.fromFile) << e.path();
    EXPECT_GT(m.indexCount, 0) << e.path();
  }
  EXPECT_GT(files, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(MeshesAndLooksTest, AMeshWithoutAFileOrWithABrokenOneIsItsBoundsBox) {
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "SM_Broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": ["));
  platform::MeshLibrary library(dataDir);
  EXPECT_FALSE(library.Get("SM_Missing").fromFile);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "a mesh without a file is not a fault";
  EXPECT_FALSE(library.Get("SM_Broken").fromFile);
  EXPECT_TRUE(log.ContainsSubstring("SM_Broken.gltf is drawn as its bounds")) << testing::PrintToString(log.Texts());

  // The box takes the mesh's bounds: a flat wide box fills the view's width, not its height.
  MakeCamera();
  auto* go = engine::GameObject::Create("Slab");
  go->transform()->SetPosition({0, 0, 3});
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetSharedMesh(std::make_shared<engine::Mesh>("SM_Missing", engine::Bounds{{0, 0, 0}, {10, 0.1f, 0.1f}}));
  auto m = std::make_shared<engine::Material>("M_Slab");
  m->SetColor("_Color", {1, 0, 0, 1});
  r->SetSharedMaterial(m);
  const platform::Image image = Draw();
  EXPECT_GT(PixelAt(image, 1, kSize / 2).r, 100);
  EXPECT_EQ(PixelAt(image, kSize / 2, 2).r, 0);
}

TEST_F(MeshesAndLooksTest, TheColourTheGameSetWinsOverTheTableAndTheTableOverTheName) {
  MaterialLooks looks;
  std::string error;
  ASSERT_TRUE(looks.Parse(R"({
    "M_Ring": {"shader": "additive", "color": [0, 1, 1, 0.5]},
    "M_Rock": {"shader": "lit", "color": [0.5, 0.4, 0.3]},
    "M_Bad1": {"shader": "glowing", "color": [1, 1, 1]},
    "M_Bad2": {"shader": "lit", "color": [1, "x", 1]},
    "M_Bad3": 7
  })", error)) << error;
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3) << "one line per broken row";

  engine::Material ring("M_Ring"), rock("M_Rock (Instance)"), tinted("M_Rock"), fading("M_Rock"), other("M_Other");
  tinted.SetColor("_Color", {1, 0, 0, 1});
  fading.SetColor("_Color", {1, 1, 1, 0.5f});
  struct Case {
    const engine::Material* material;
    ShaderKind shader;
    engine::Color color;
  } cases[] = {
      {&ring, ShaderKind::Additive, {0, 1, 1, 0.5f}},
      {&rock, ShaderKind::Lit, {0.5f, 0.4f, 0.3f, 1}},
      {&tinted, ShaderKind::Lit, {1, 0, 0, 1}},
      {&fading, ShaderKind::Transparent, {1, 1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    const platform::MaterialLook look = looks.Look(c.material);
    EXPECT_EQ(look.shader, c.shader) << c.material->name();
    EXPECT_EQ(look.color, c.color) << c.material->name();
  }
  // Unlisted: the same soft colour every time, and a different one for another name.
  EXPECT_EQ(looks.Look(&other).color, looks.Look(&other).color);
  engine::Material another("M_Another");
  EXPECT_NE(looks.Look(&other).color, looks.Look(&another).color);
  EXPECT_FALSE(looks.Parse("[1, 2]", error));
}

TEST_F(MeshesAndLooksTest, ANamedPictureWithoutPixelsIsDrawnAtItsTableSizeWithItsLabel) {
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "looks.json", R"({"sprites": {
    "UI_Panel": {"size": [0.4, 0.4], "color": [0, 0, 1, 1], "label": "8"},
    "UI_Broken": {"size": "big"}}})"));
  settings.materialTable = dataDir / "looks.json";
  std::string error;
  renderer = platform::SceneRenderer::Create(settings, error);
  ASSERT_TRUE(renderer) << error;
  EXPECT_TRUE(log.ContainsSubstring("sprite row \"UI_Broken\" needs a size of two numbers"));
  MakeCamera();
  for (const char* name : {"UI_Panel", "UI_Unlisted"}) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({std::string(name) == "UI_Panel" ? -0.3f : 0.3f, 0, 1});
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    // The sprite's own size is a full metre: the table's 0.4 m wins for a listed name.
    s->sprite = std::make_shared<engine::Sprite>(name, engine::Vector2{0.2f, 0.2f});
  }
  const int size = 128;
  const platform::Image image = Draw(size, size);
  // 1 m away with a 60 degree view: 1.155 m across the picture.
  auto px = [&](float x) { return static_cast<int>((x / 0.5774f + 1) * size / 2); };
  int blue = 0, ink = 0, outside = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < px(0.0f); ++x) {
      const Rgb c = PixelAt(image, x, y);
      // Edge pixels may go either way; two pixels off the edge they must not.
      auto within = [&](int m) { return x >= px(-0.5f) - m && x <= px(-0.1f) + m && y >= px(-0.2f) - m && y <= px(0.2f) + m; };
      const bool inPanel = within(-2);
      if (!within(2)) outside += (c.r | c.g | c.b) ? 1 : 0;
      else if (!inPanel) continue;
      else if (c.b > 200 && c.r < 50) ++blue;
      else if (c.r > 200) ++ink;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(blue, 400);
  EXPECT_GT(ink, 20) << "the label";
  // The unlisted one keeps its sprite's 0.2 m and no label: white, and nothing past it.
  EXPECT_TRUE(Near(PixelAt(image, px(0.3f), size / 2), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(image, px(0.45f), size / 2), {0, 0, 0}));
}

TEST_F(MeshesAndLooksTest, ANamedPictureWithArtShowsItTheRightWayRoundAndAPathOutOfTheTableIsRefused) {
  // Quadrants: red and green on top, blue and white below.
  platform::Image art;
  art.width = art.height = 4;
  art.rgba.resize(4 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const Rgb c = y < 2 ? (x < 2 ? Rgb{255, 0, 0} : Rgb{0, 255, 0}) : (x < 2 ? Rgb{0, 0, 255} : Rgb{255, 255, 255});
      std::uint8_t* p = art.At(x, y);
      p[0] = static_cast<std::uint8_t>(c.r);
      p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b);
      p[3] = 255;
    }
  std::string error;
  std::filesystem::create_directories(dataDir / "pictures");
  ASSERT_TRUE(platform::WritePng(dataDir / "pictures" / "UI_Quads.png", art, error)) << error;
  ASSERT_TRUE(engine::Files::WriteAll(dataDir / "looks.json", R"({"sprites": {
    "UI_Quads": {"size": [0.8, 0.8], "picture": "pictures/UI_Quads.png"},
    "UI_Gone": {"size": [0.8, 0.8], "picture": "pictures/UI_Gone.png", "color": [0, 0, 1, 1]},
    "UI_Escape": {"size": [0.8, 0.8], "picture": "../../etc/passwd"}}})"));
  settings.materialTable = dataDir / "looks.json";
  renderer = platform::SceneRenderer::Create(settings, error);
  ASSERT_TRUE(renderer) << error;
  EXPECT_TRUE(log.ContainsSubstring("sprite row \"UI_Escape\" names a picture outside the table's folder"));
  MakeCamera();
  auto* go = engine::GameObject::Create("Board");
  go->transform()->SetPosition({0, 0, 1});
  auto* s = go->AddComponent<engine::SpriteRenderer>();
  s->sprite = std::make_shared<engine::Sprite>("UI_Quads");
  renderer->SetListing(true);
  const int size = 128;
  platform::Image image = Draw(size, size);
  // 0.8 m at 1 m in a 60 degree view: the quadrants' middles at +-0.2 m, 22 pixels off centre.
  const int lo = size / 2 - 22, hi = size / 2 + 22;
  EXPECT_TRUE(Near(PixelAt(image, lo, lo), {255, 0, 0})) << Show(PixelAt(image, lo, lo));
  EXPECT_TRUE(Near(PixelAt(image, hi, lo), {0, 255, 0})) << Show(PixelAt(image, hi, lo));
  EXPECT_TRUE(Near(PixelAt(image, lo, hi), {0, 0, 255})) << Show(PixelAt(image, lo, hi));
  EXPECT_TRUE(Near(PixelAt(image, hi, hi), {255, 255, 255})) << Show(PixelAt(image, hi, hi));
  ASSERT_EQ(renderer->drawnList().size(), 1u);
  EXPECT_EQ(renderer->drawnList()[0].rfind("picture Board UI_Quads ", 0), 0u) << renderer->drawnList()[0];
  EXPECT_EQ(renderer->drawnList()[0].find("from behind"), std::string::npos) << renderer->drawnList()[0];
  // Turned round, it shows its back, mirrored: the listing says so and the quadrants swap sides.
  go->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
  image = Draw(size, size);
  EXPECT_TRUE(Near(PixelAt(image, hi, lo), {255, 0, 0})) << Show(PixelAt(image, hi, lo));
  EXPECT_NE(renderer->drawnList()[0].find(", from behind"), std::string::npos) << renderer->drawnList()[0];
  go->transform()->SetRotation(engine::Quaternion::identity());

  // Art that is not there: one line, and the panel's colour instead.
  s->sprite = std::make_shared<engine::Sprite>("UI_Gone");
  for (int i = 0; i < 2; ++i) image = Draw(size, size);
  int gone = 0;
  for (const std::string& line : log.Texts()) gone += line.find("the picture UI_Gone is drawn as its panel") != std::string::npos;
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(Near(PixelAt(image, size / 2, size / 2), {0, 0, 255})) << Show(PixelAt(image, size / 2, size / 2));
  EXPECT_EQ(renderer->drawnList()[0].rfind("panel Board UI_Gone ", 0), 0u) << renderer->drawnList()[0];
}

}  // namespace
}  // namespace platform_test
