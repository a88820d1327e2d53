/*
 * Builds text objects and checks what a mesh update computes from their string and alignment:
 * character records, lines and four vertices for each character. SetText and SetAlignment change
 * the input, and ForceMeshUpdate must follow before textInfo is read. Reading mode is separate: it
 * raises the visible character count as frames pass, at a normal or a fast rate. The last test
 * turns sprites from JSON names into pointers and back.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/EngineFixture.h"

namespace {

class TextMeshTest : public testing_support::EngineFixture {
 protected:
  engine::TextMesh* Make(const std::string& text) {
    auto* t = engine::GameObject::Create("Text")->AddComponent<engine::TextMesh>();
    t->SetText(text);
    return t;
  }
};

TEST_F(TextMeshTest, LaysGlyphQuadsOutOnLines) {
  // The colour tags take no character slot, while the space and the newline do. Those two are
  // invisible but still own four vertices each, hence 6 * 4 = 24.
  auto* t = Make("ab <color=red>c</color>\nd");
  EXPECT_TRUE(t->havePropertiesChanged);
  t->ForceMeshUpdate();
  EXPECT_FALSE(t->havePropertiesChanged);
  const auto& info = t->textInfo();
  ASSERT_EQ(info.characterCount, 6);  // a b space c newline d
  EXPECT_EQ(info.lineCount, 2);
  EXPECT_EQ(info.vertices.size(), 24u);
  EXPECT_FALSE(info.characterInfo[2].isVisible);
  EXPECT_FALSE(info.characterInfo[4].isVisible);
  const auto& b = info.characterInfo[1];
  // Each character advances 0.6 and a glyph is 0.5 wide and 0.7 high, so character 1 spans x from
  // 0.6 to 1.1.
  EXPECT_EQ(b.bottomLeft, engine::Vector3(0.6f, 0, 0));
  EXPECT_EQ(b.topRight, engine::Vector3(1.1f, 0.7f, 0));
  // Character i starts at vertex 4 * i with its bottom left corner; the top right is two further
  // on, so b has 4 and 6.
  EXPECT_EQ(info.vertices[4], b.bottomLeft);
  EXPECT_EQ(info.vertices[6], b.topRight);
  const auto& d = info.characterInfo[5];
  EXPECT_EQ(d.lineNumber, 1);
  // The second line starts again at x = 0, with its baseline 1.2 lower.
  EXPECT_FLOAT_EQ(d.baseLine, -1.2f);
  EXPECT_EQ(d.bottomLeft, engine::Vector3(0, -1.2f, 0));
}

TEST_F(TextMeshTest, AlignmentAndMultibyteText) {
  auto* t = Make("こんにちは");
  t->SetAlignment(engine::TextAlignment::Center);
  t->ForceMeshUpdate();
  // Characters are counted by code point: these five take 15 bytes in UTF-8.
  ASSERT_EQ(t->textInfo().characterCount, 5);
  // Line width 4 × 0.6 + 0.5 = 2.9, centred on 0.
  EXPECT_FLOAT_EQ(t->textInfo().characterInfo[0].bottomLeft.x, -1.45f);
  EXPECT_FLOAT_EQ(t->textInfo().characterInfo[4].topRight.x, 1.45f);
  t->SetAlignment(engine::TextAlignment::Right);
  t->ForceMeshUpdate();
  // Right alignment ends the line at x = 0, so the text lies on the negative side.
  EXPECT_FLOAT_EQ(t->textInfo().characterInfo[4].topRight.x, 0.0f);
  EXPECT_EQ(t->textInfo().characterInfo[0].character, U'こ');
}

TEST_F(TextMeshTest, TypedOutReadingNormalAndFast) {
  auto* t = Make("0123456789");  // 10 characters: 0.5 s at 20/s, 1/12 s at 120/s
  t->StartReading();
  EXPECT_EQ(t->maxVisibleCharacters(), 0);
  RunFrames(19);  // 0.264 s
  // 0.264 s at 20 characters a second is 5.28, and the part of a character is dropped.
  EXPECT_EQ(t->maxVisibleCharacters(), 5);
  EXPECT_FALSE(t->IsReadingComplete());
  RunSeconds(0.3);
  EXPECT_TRUE(t->IsReadingComplete());
  EXPECT_EQ(t->maxVisibleCharacters(), 10);

  t->StartReading();
  t->SetFastReading(true);
  RunFrames(6);  // 1/12 s
  EXPECT_TRUE(t->IsReadingComplete());
  // Reading runs on unscaled time.
  engine::Time::SetTimeScale(0);
  t->SetFastReading(false);
  t->StartReading();
  RunSeconds(0.6);
  EXPECT_TRUE(t->IsReadingComplete());
  engine::Time::SetTimeScale(1);
}

TEST_F(TextMeshTest, SpritesAreStoredByName) {
  nlohmann::json j = nlohmann::json::parse(R"(["a", null, "b"])");
  std::vector<engine::SpritePtr> list;
  for (const auto& e : j) list.push_back(e.get<engine::SpritePtr>());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->name, "a");
  EXPECT_EQ(list[1], nullptr);
  // Writing a sprite gives back its plain name, so the JSON form survives a round trip.
  nlohmann::json back = list[2];
  EXPECT_EQ(back, "b");
}

}  // namespace
