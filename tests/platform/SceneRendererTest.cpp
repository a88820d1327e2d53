// What the renderer draws of small scenes, read back pixel by pixel.
#include <cmath>

#include "PixelFixture.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureSprite.h"
#include "engine/render/TrailRenderer.h"

namespace platform_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class SceneRendererTest : public PixelFixture {
 protected:
  engine::MeshRenderer* MakeCube(Vector3 at, Color color, int layer = 0) {
    GameObject* go = GameObject::Create("Cube");
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto m = std::make_shared<engine::Material>("M_TestCube");
    m->SetColor("_Color", color);
    r->SetSharedMaterial(m);
    return r;
  }
};

bool Reddish(Rgb c) { return c.r > 120 && c.g < 40 && c.b < 40; }

TEST_F(SceneRendererTest, ARedCubeInFrontOfTheCameraIsRedAtTheCentreAndTheClearColourAtTheCorners) {
  MakeCamera({0, 0, 1, 1});
  MakeCube({0, 0, 3}, {1, 0, 0, 1});
  const platform::Image image = Draw();
  EXPECT_TRUE(Reddish(PixelAt(image, kSize / 2, kSize / 2))) << Show(PixelAt(image, kSize / 2, kSize / 2));
  for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
    EXPECT_TRUE(Near(PixelAt(image, x, y), {0, 0, 255})) << x << "," << y << " " << Show(PixelAt(image, x, y));
}

TEST_F(SceneRendererTest, TheCubeBehindTheCameraOrBeyondItsFarPlaneIsNotDrawn) {
  struct Case {
    const char* what;
    Vector3 at;
    float far;
  } cases[] = {{"behind", {0, 0, -3}, 100}, {"beyond the far plane", {0, 0, 30}, 10}};
  for (const Case& c : cases) {
    engine::Engine::Reset();
    MakeCamera({0, 0, 1, 1})->farClipPlane = c.far;
    MakeCube(c.at, {1, 0, 0, 1});
    EXPECT_TRUE(Near(PixelAt(Draw(), kSize / 2, kSize / 2), {0, 0, 255})) << c.what;
  }
}

TEST_F(SceneRendererTest, ACamerasCullingMaskHidesTheLayersItLeavesOut) {
  constexpr int kLayer = 9;
  struct Case {
    int mask;
    bool drawn;
  } cases[] = {{-1, true}, {1 << kLayer, true}, {~(1 << kLayer), false}, {0, false}};
  for (const Case& c : cases) {
    engine::Engine::Reset();
    MakeCamera()->cullingMask = c.mask;
    MakeCube({0, 0, 3}, {1, 0, 0, 1}, kLayer);
    EXPECT_EQ(Reddish(PixelAt(Draw(), kSize / 2, kSize / 2)), c.drawn) << "mask " << c.mask;
  }
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderAndADepthOnlyClearKeepsThePictureBelow) {
  // The overlay camera draws the cube on top of the first camera's clear colour.
  MakeCamera({0, 1, 0, 1})->cullingMask = 1;
  auto* overlay = MakeCamera({1, 1, 1, 1});
  overlay->depth = 1;
  overlay->clearFlags = engine::CameraClearFlags::Depth;
  overlay->cullingMask = 1 << 5;
  MakeCube({0, 0, 3}, {1, 0, 0, 1}, 5)->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  const platform::Image image = Draw();
  EXPECT_TRUE(Reddish(PixelAt(image, kSize / 2, kSize / 2)));
  EXPECT_TRUE(Near(PixelAt(image, 2, 2), {0, 255, 0})) << Show(PixelAt(image, 2, 2));
}

TEST_F(SceneRendererTest, ATransparentSpriteBlendsWithWhatIsBehindItByItsAlphaAndItsCanvasGroups) {
  struct Case {
    float spriteAlpha;
    float groupAlpha;
  } cases[] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
  for (const Case& c : cases) {
    engine::Engine::Reset();
    MakeCamera({0, 1, 0, 1});
    GameObject* board = GameObject::Create("Board");
    board->AddComponent<engine::CanvasGroup>()->alpha = c.groupAlpha;
    GameObject* go = GameObject::Create("Sprite", board->transform());
    go->transform()->SetPosition({0, 0, 2});
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->sprite = std::make_shared<engine::Sprite>("Panel", engine::Vector2{1, 1});
    s->color = {0, 0, 1, c.spriteAlpha};
    const float a = c.spriteAlpha * c.groupAlpha;
    const Rgb expected{0, static_cast<int>(std::lround(255 * (1 - a))), static_cast<int>(std::lround(255 * a))};
    const Rgb got = PixelAt(Draw(), kSize / 2, kSize / 2);
    EXPECT_TRUE(Near(got, expected, 4)) << "alpha " << c.spriteAlpha << " x " << c.groupAlpha << ": " << Show(got);
  }
}

TEST_F(SceneRendererTest, ABoardsPanelIsDrawnUnderThePicturesOnItWhereverTheyLieOnIt) {
  // A board to the side, turned to the eye: its panel's middle is nearer the eye than the
  // picture at its far edge, yet the panel is drawn first, as a canvas draws its children, and
  // a row turned to wait behind the panel stays hidden by it.
  MakeCamera({0, 1, 0, 1});
  GameObject* board = GameObject::Create("Board");
  board->transform()->SetPosition({0.8f, 0, 3});
  board->transform()->LookAt({0, 0, 0});
  board->transform()->Rotate({0, 1, 0}, 180);
  auto add = [&](const char* name, Vector3 at, Vector2 size, engine::Color color, float yaw = 0) {
    GameObject* go = GameObject::Create(name, board->transform());
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->sprite = std::make_shared<engine::Sprite>(name, size);
    s->color = color;
    return go;
  };
  add("Panel", {0, 0, 0.01f}, {1.6f, 0.8f}, {0, 0, 0, 0.8f});
  // The digit has pixels of its own, so it is a draw of its own, not merged with the panel's.
  GameObject* digit = add("Digit", {0.6f, 0.15f, 0}, {0.2f, 0.2f}, {1, 1, 1, 1});
  auto white = std::make_shared<engine::Texture2D>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) white->SetPixel(x, y, {1, 1, 1, 1});
  white->Apply();
  digit->GetComponent<engine::SpriteRenderer>()->sprite =
      engine::TextureSprite::Create(white, {0, 0, 2, 2}, {0.5f, 0.5f}, 10.0f);
  // Turned past a right angle, its face stands behind the panel.
  GameObject* waiting = GameObject::Create("Row", board->transform());
  waiting->transform()->SetLocalPosition({-0.3f, -0.2f, 0});
  waiting->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0));
  GameObject* face = GameObject::Create("Face", waiting->transform());
  face->transform()->SetLocalPosition({0, 0, -0.3f});
  auto* s = face->AddComponent<engine::SpriteRenderer>();
  s->sprite = std::make_shared<engine::Sprite>("Face", Vector2{0.2f, 0.2f});
  s->color = {1, 0, 0, 1};
  const int size = 128;
  const platform::Image image = Draw(size, size);
  auto project = [&](const engine::Transform* t) {
    const float half = std::tan(30 * engine::Mathf::Deg2Rad);
    const Vector3 p = t->position();
    return std::pair<int, int>{static_cast<int>((p.x / p.z / half + 1) * size / 2),
                               static_cast<int>((1 - p.y / p.z / half) * size / 2)};
  };
  const auto [dx, dy] = project(digit->transform());
  EXPECT_TRUE(Near(PixelAt(image, dx, dy), {255, 255, 255}, 8)) << Show(PixelAt(image, dx, dy));
  const auto [fx, fy] = project(face->transform());
  const Rgb behind = PixelAt(image, fx, fy);
  EXPECT_LT(behind.r, 60) << "the waiting row shows through the panel: " << Show(behind);
}

TEST_F(SceneRendererTest, ATrailRendersAsARibbonAlongThePathTheObjectFlew) {
  MakeCamera();
  GameObject* go = GameObject::Create("Broom");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  trail->startWidth = trail->endWidth = 0.2f;
  trail->time = 100;
  trail->SetStartColor({1, 1, 0, 1});
  trail->SetEndColor({1, 1, 0, 1});
  // Left to right across the view, 4 m ahead, low in the picture.
  for (int i = 0; i <= 20; ++i) {
    go->transform()->SetPosition({-1.5f + 0.15f * static_cast<float>(i), -0.5f, 4});
    RunFrames(1);
  }
  ASSERT_GT(trail->positionCount(), 10);
  const platform::Image image = Draw();
  // Screen row of y = -0.5 at 4 m with a 60 degree view: a quarter of the way down from the middle.
  const int row = kSize / 2 + static_cast<int>(std::lround(0.5 / (4 * std::tan(M_PI / 6)) * kSize / 2));
  int yellow = 0;
  for (int x = 8; x < kSize - 8; ++x)
    if (Near(PixelAt(image, x, row), {255, 255, 0}, 40)) ++yellow;
  EXPECT_GT(yellow, kSize - 24) << "row " << row;
  EXPECT_TRUE(Near(PixelAt(image, kSize / 2, kSize / 4), {0, 0, 0})) << "above the trail";
}

TEST_F(SceneRendererTest, ARenderTextureDrawnByOneCameraShowsOnAQuadSeenByAnother) {
  auto texture = std::make_shared<engine::RenderTexture>(16, 16);
  auto* painter = MakeCamera({1, 0, 1, 1});
  painter->targetTexture = texture;
  painter->cullingMask = 0;  // only its clear colour
  MakeCamera({0, 0, 0, 1})->cullingMask = 1;
  auto* screen = MakeCube({0, 0, 2}, {1, 1, 1, 1});
  screen->transform()->SetLocalScale({1, 1, 0.01f});
  screen->sharedMaterial()->SetTexture("_MainTex", texture);
  const Rgb centre = PixelAt(Draw(), kSize / 2, kSize / 2);
  EXPECT_TRUE(centre.r > 120 && centre.b > 120 && centre.g < 30) << Show(centre);
}

TEST_F(SceneRendererTest, ARenderTextureHoldsThePictureItsCameraDrewWithItsBottomRowFirst) {
  // 48 x 32, so a mix-up of rows and columns or of the row order shows.
  auto texture = std::make_shared<engine::RenderTexture>(48, 32);
  auto* painter = MakeCamera({0, 0, 1, 1});
  painter->targetTexture = texture;
  MakeCamera({0, 1, 0, 1})->cullingMask = 0;  // the screen: only its clear colour
  // A small red cube above the middle of the painter's view, so it lands in the upper rows.
  MakeCube({0, 0.6f, 3}, {1, 0, 0, 1})->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
  texture->Clear(Color::white());  // what the engine's own clear would leave, replaced below
  const platform::Image screen = Draw();
  EXPECT_TRUE(Near(PixelAt(screen, kSize / 2, kSize / 2), {0, 255, 0})) << "the screen camera shows no cube";

  ASSERT_FALSE(texture->IsUniform()) << "the drawn picture was not handed to the texture";
  auto rgb = [&](int x, int y) {
    const Color c = texture->GetPixel(x, y);
    return Rgb{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
  };
  // Row 0 is the bottom: the cube is in the upper half, the lower half is the clear colour.
  int upper = 0, lower = 0;
  for (int y = 0; y < texture->height; ++y)
    for (int x = 0; x < texture->width; ++x)
      if (Reddish(rgb(x, y))) ++(y >= texture->height / 2 ? upper : lower);
  EXPECT_GT(upper, 10);
  EXPECT_EQ(lower, 0);
  const int cubeRow = static_cast<int>(std::lround(texture->height * (0.5 + 0.6 / 3 / std::tan(30.0 * 3.14159265 / 180) / 2)));
  EXPECT_TRUE(Reddish(rgb(texture->width / 2, cubeRow))) << Show(rgb(texture->width / 2, cubeRow));
  for (auto [x, y] : {std::pair{0, 0}, {texture->width - 1, 0}, {0, texture->height - 1}, {texture->width / 2, 2}})
    EXPECT_TRUE(Near(rgb(x, y), {0, 0, 255})) << x << "," << y << " " << Show(rgb(x, y));

  // Drawn again with the cube gone, the texture follows the new picture.
  engine::Object::Destroy(engine::GameObject::Find("Cube"));
  engine::Engine::Tick();
  Draw();
  EXPECT_TRUE(Near(rgb(texture->width / 2, cubeRow), {0, 0, 255})) << Show(rgb(texture->width / 2, cubeRow));
}

TEST_F(SceneRendererTest, RenderTexturesAloneAreDrawnWithoutTheScreenAndNotAtAllWithoutSuchACamera) {
  auto texture = std::make_shared<engine::RenderTexture>(16, 16);
  auto* painter = MakeCamera({1, 1, 0, 1});
  EXPECT_FALSE(renderer->RenderTexturesOnly()) << "no camera draws into a texture";
  painter->targetTexture = texture;
  painter->SetEnabled(false);
  EXPECT_FALSE(renderer->RenderTexturesOnly()) << "its only camera is off";
  EXPECT_TRUE(texture->IsUniform());
  painter->SetEnabled(true);
  ASSERT_TRUE(renderer->RenderTexturesOnly());
  EXPECT_EQ(renderer->stats().cameras, 1);
  const Color c = texture->GetPixel(5, 9);
  EXPECT_NEAR(c.r, 1, 0.02);
  EXPECT_NEAR(c.g, 1, 0.02);
  EXPECT_NEAR(c.b, 0, 0.02);
}

TEST_F(SceneRendererTest, ATextMeshPutsGlyphPixelsWhereItsCharactersAreAndNoneElsewhere) {
  ASSERT_TRUE(renderer->hasFont()) << "no packaged Japanese font";
  MakeCamera();
  GameObject* go = GameObject::Create("Rank");
  go->transform()->SetPosition({0, 0, 3});
  auto* text = go->AddComponent<engine::TextMesh>();
  text->SetText("1位");
  text->alignment = engine::TextAlignment::Center;
  text->fontSize = 1.0f;
  text->ForceMeshUpdate();
  const int size = 128;
  const platform::Image image = Draw(size, size);
  // The characters span x in [-0.55, 0.55] and y in [0, 0.7] at 3 m: project to pixels.
  const float half = 3 * std::tan(30 * engine::Mathf::Deg2Rad);
  auto px = [&](float x) { return static_cast<int>((x / half + 1) * size / 2); };
  auto py = [&](float y) { return static_cast<int>((1 - y / half) * size / 2); };
  int inside = 0, outside = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool lit = PixelAt(image, x, y).r > 128;
      const bool inBounds = x >= px(-0.62f) && x <= px(0.62f) && y >= py(0.8f) && y <= py(-0.1f);
      (inBounds ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
  // Both characters have ink: the left half (the digit) and the right half (the kanji).
  int left = 0, right = 0;
  for (int y = py(0.8f); y <= py(-0.1f); ++y)
    for (int x = px(-0.62f); x <= px(0.62f); ++x)
      if (PixelAt(image, x, y).r > 128) (x < size / 2 ? left : right)++;
  EXPECT_GT(left, 10);
  EXPECT_GT(right, 30);
}

TEST_F(SceneRendererTest, ATextTypingOutShowsOnlyTheCharactersReadSoFar) {
  ASSERT_TRUE(renderer->hasFont());
  MakeCamera();
  GameObject* go = GameObject::Create("Line");
  go->transform()->SetPosition({-0.6f, 0, 2});
  auto* text = go->AddComponent<engine::TextMesh>();
  text->SetText("AB");
  text->readingSpeed = 1;  // one character a second
  text->StartReading();
  auto ink = [&](int fromX, int toX) {
    const platform::Image image = Draw();
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = fromX; x < toX; ++x) n += PixelAt(image, x, y).r > 128 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(ink(0, kSize), 0) << "nothing read yet";
  RunFrames(90);  // 1.25 s: "A" only
  EXPECT_GT(ink(0, kSize / 2), 0);
  EXPECT_EQ(ink(kSize / 2, kSize), 0);
  RunFrames(90);
  EXPECT_GT(ink(kSize / 2, kSize), 0);
}

}  // namespace
}  // namespace platform_test
