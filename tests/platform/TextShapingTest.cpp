// Text is set by HarfBuzz: proportional Latin with the face's kerning, Japanese with its full
// widths, each glyph tied to the character it draws, so typing out still goes by characters.
#include <numeric>

#include "PixelFixture.h"
#include "engine/render/TextMesh.h"
#include "platform/render/GlyphAtlas.h"

namespace platform_test {
namespace {

using engine::GameObject;

class TextShapingTest : public PixelFixture {
 protected:
  void SetUp() override {
    PixelFixture::SetUp();
    const auto font = platform::GlyphAtlas::FindFont();
    if (font.empty()) GTEST_SKIP() << "no packaged Japanese font";
    std::string error;
    atlas = platform::GlyphAtlas::Open(font, error);
    ASSERT_TRUE(atlas) << error;
  }
  void TearDown() override {
    atlas.reset();
    PixelFixture::TearDown();
  }
  float Width(const std::u32string& line) {
    std::vector<platform::ShapedGlyph> out;
    atlas->Shape(line, out);
    return std::accumulate(out.begin(), out.end(), 0.0f, [](float w, const auto& g) { return w + g.advance; });
  }
  std::unique_ptr<platform::GlyphAtlas> atlas;
};

TEST_F(TextShapingTest, LinesAreSetWithTheFacesWidthsAndKerning) {
  // Proportional: a narrow letter takes less room than a wide one.
  EXPECT_LT(Width(U"i"), Width(U"W") * 0.6f);
  // Kerned pairs sit closer than their letters set apart.
  struct Pair {
    std::u32string pair;
    char32_t a, b;
  } pairs[] = {{U"AV", U'A', U'V'}, {U"To", U'T', U'o'}, {U"LT", U'L', U'T'}};
  int kerned = 0;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.pair.begin(), p.pair.end()));
    const float apart = Width(std::u32string(1, p.a)) + Width(std::u32string(1, p.b));
    EXPECT_LE(Width(p.pair), apart + 1e-4f);
    kerned += Width(p.pair) < apart - 0.01f;
  }
  if (atlas->kerned()) {
    EXPECT_EQ(kerned, 3) << "the Latin face's kerning is not applied";
  }
  // Japanese: full width, every character in the face.
  std::vector<platform::ShapedGlyph> out;
  atlas->Shape(U"周回1位", out);
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[static_cast<size_t>(i)].cluster, i);
    EXPECT_FALSE(out[static_cast<size_t>(i)].glyph->missing) << i;
  }
  EXPECT_NEAR(out[0].advance, 1.0f, 0.05f);
  EXPECT_LT(out[2].advance, out[3].advance) << "the digit is narrower than the kanji";
}

TEST_F(TextShapingTest, AShapedLineStaysInsideItsTextsBoundsForEachAlignment) {
  MakeCamera();
  const int size = 160;
  const float half = 3 * std::tan(30 * engine::Mathf::Deg2Rad);
  auto px = [&](float x) { return static_cast<int>((x / half + 1) * size / 2); };
  struct Case {
    const char* text;
    engine::TextAlignment alignment;
  } cases[] = {{"Lap Time", engine::TextAlignment::Left},
               {"最速ラップ", engine::TextAlignment::Center},
               {"WAVE", engine::TextAlignment::Right}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GameObject* go = GameObject::Create("Line");
    go->transform()->SetPosition({0, 0, 3});
    auto* text = go->AddComponent<engine::TextMesh>();
    text->SetText(c.text);
    text->alignment = c.alignment;
    text->fontSize = 0.4f;
    text->ForceMeshUpdate();
    const auto& info = text->textInfo().characterInfo;
    const float x0 = info.front().bottomLeft.x, x1 = info.back().bottomRight.x;
    const platform::Image image = Draw(size, size);
    int lo = size, hi = -1;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (PixelAt(image, x, y).r > 100) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    ASSERT_GE(hi, 0) << "nothing drawn";
    EXPECT_GE(lo, px(x0) - 2);
    EXPECT_LE(hi, px(x1) + 2);
    // Set where its alignment puts it: against the left or right edge, or about the middle.
    if (c.alignment == engine::TextAlignment::Left) {
      EXPECT_LE(lo, px(x0) + 3);
    } else if (c.alignment == engine::TextAlignment::Right) {
      EXPECT_GE(hi, px(x1) - 3);
    } else {
      EXPECT_NEAR((lo + hi) / 2.0, (px(x0) + px(x1)) / 2.0, 3.0);
    }
    engine::Object::DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace platform_test
