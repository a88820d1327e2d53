/*
 * Checks pixel textures, the sprites cut from them and a mask that names its sprite in a document.
 * A texture keeps two sets of pixels: SetPixel changes the one GetPixel reads, and Apply carries
 * it over to the one GetAppliedPixel reads. A sprite turns a pixel rect into world size through
 * pixels per unit and is placed around its pivot. The mask test builds its object from JSON, so
 * the sprite is found through the component's stored field.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <nlohmann/json.hpp>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureSprite.h"

#include <nlohmann/json.hpp>
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TextureSpriteTest : public testing_support::EngineFixture {};

TEST_F(TextureSpriteTest, PixelsAreWrittenReadAndUploadedOnlyByApply) {
  Texture2D tex(4, 3);
  EXPECT_EQ(tex.GetPixel(2, 1), Color::clear());
  tex.SetPixel(2, 1, {1, 0.5f, 0, 1});
  tex.SetPixel(0, 0, Color::white());
  EXPECT_EQ(tex.GetPixel(2, 1), (Color{1, 0.5f, 0, 1}));
  // The sides differ and the pixel is off the diagonal, so mixed-up indexes would show here.
  EXPECT_EQ(tex.GetPixel(1, 2), Color::clear()) << "x and y are not swapped";
  EXPECT_EQ(tex.GetAppliedPixel(2, 1), Color::clear()) << "nothing reaches the renderer before Apply";
  tex.Apply();
  EXPECT_EQ(tex.applyCount(), 1);
  EXPECT_EQ(tex.GetAppliedPixel(2, 1), (Color{1, 0.5f, 0, 1}));
  tex.SetPixel(2, 1, Color::black());
  // A write after Apply stays on the near side: the applied pixel keeps its old colour until the
  // next Apply.
  EXPECT_EQ(tex.GetAppliedPixel(2, 1), (Color{1, 0.5f, 0, 1}));
}

TEST_F(TextureSpriteTest, PixelsOutsideTheTextureAreIgnoredAndReadClear) {
  Texture2D tex(2, 2);
  // Four of these lie one step past an edge. Unchecked, (2, 0) would land at list position 2,
  // which is pixel (0, 1), so the loop after this one checks that the whole texture is still
  // clear.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {99, 99}}) {
    tex.SetPixel(x, y, Color::white());
    EXPECT_EQ(tex.GetPixel(x, y), Color::clear()) << x << "," << y;
  }
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(tex.GetPixel(x, y), Color::clear());
  // A negative width becomes 0, and reads from such a texture give clear.
  Texture2D empty(-3, 5);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.GetPixel(0, 0), Color::clear());
}

TEST_F(TextureSpriteTest, ASpriteCoversItsRectAroundThePivot) {
  auto tex = std::make_shared<Texture2D>(767, 256, "Spectrum");
  struct Case {
    Rect rect;
    Vector2 pivot;
    float ppu;
    Vector2 size;
    Vector3 center;
  } cases[] = {
      {{0, 0, 767, 256}, {0, 0}, 100, {7.67f, 2.56f}, {3.835f, 1.28f, 0}},
      {{0, 0, 767, 256}, {0.5f, 0.5f}, 100, {7.67f, 2.56f}, {0, 0, 0}},
      {{100, 0, 200, 128}, {1, 1}, 50, {4, 2.56f}, {-2, -1.28f, 0}},
      // cut to the texture; a bad pixels-per-unit takes the default
      {{700, 200, 200, 200}, {0, 0}, 0, {0.67f, 0.56f}, {0.335f, 0.28f, 0}},
  };
  for (const auto& c : cases) {
    // Size is the rect divided by pixels per unit, and the centre is (0.5 - pivot) * size. In the
    // third case 200 / 50 = 4 and (0.5 - 1) * 4 = -2. In the last, 767 - 700 leaves 67 columns and
    // 256 - 200 leaves 56 rows, at the default of 100 per unit.
    auto sprite = TextureSprite::Create(tex, c.rect, c.pivot, c.ppu);
    EXPECT_EQ(sprite->texture, tex);
    EXPECT_NEAR(sprite->size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(sprite->size.y, c.size.y, 1e-4f);
    Bounds b = sprite->bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
    EXPECT_NEAR(b.size().x, c.size.x, 1e-4f);
  }
  // Without a texture there is still a sprite object, with no size, so callers get a pointer they
  // can read.
  auto none = TextureSprite::Create(nullptr, {0, 0, 10, 10}, {0, 0});
  EXPECT_EQ(none->size.x, 0.0f);
}

TEST_F(TextureSpriteTest, ASpriteMaskKeepsItsSpriteThroughADocument) {
  auto objects = BuildObjects(Json::parse(R"([{"name":"Logo","components":[{"type":"SpriteMask","sprite":"TX_Logo"}]}])"),
                              nullptr, nullptr, "test");
  ASSERT_EQ(objects.size(), 1u);
  auto* mask = objects[0]->GetComponent<SpriteMask>();
  ASSERT_NE(mask, nullptr);
  ASSERT_NE(mask->sprite, nullptr);
  EXPECT_EQ(mask->sprite->name, "TX_Logo");
}

}  // namespace
