// The colour rules of avatar creation: the HSV conversion, the spectrum texture, the bytes
// a colour becomes, and the record built from the choice.
#include <gtest/gtest.h>

#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/render/TextureSprite.h"
#include "room/avatar/AvatarSelectPhaseManager.h"
#include "room/avatar/ColorPickerManager.h"
#include "room/avatar/ColorPickerSlider.h"
#include "room/avatar/HueColorPickerManager.h"
#include "support/EngineFixture.h"

namespace {

class ColorRulesTest : public testing_support::EngineFixture {};

// The tolerance is far below one spectrum step of 1/256, about 0.0039, so a colour that is off by
// a single step still fails.
void ExpectColor(engine::Color got, engine::Color want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST_F(ColorRulesTest, HSVToRGBFollowsTheSixSectorsAndClampsEachChannel) {
  struct Case {
    float h, s, v;
    engine::Color rgb;
  } cases[] = {
      {0, 0, 0, {0, 0, 0}},            // bottom-left: black
      {0, 1, 1, {1, 0, 0}},            // top-right at hue 0: red
      {0.7f, 0, 0.3f, {0.3f, 0.3f, 0.3f}},  // no saturation: grey of the brightness, any hue
      {1.0f / 6, 1, 1, {1, 1, 0}},     // 60 degrees
      {1.0f / 3, 1, 1, {0, 1, 0}},
      {0.5f, 1, 1, {0, 1, 1}},
      {2.0f / 3, 1, 1, {0, 0, 1}},
      {5.0f / 6, 1, 1, {1, 0, 1}},
      {1, 1, 1, {1, 0, 0}},            // a full turn is red again
      {0, 0.5f, 0.5f, {0.5f, 0.25f, 0.25f}},
      {1.2f, 1, 1, {0, 0, 0}},         // past a full turn: black
      {0, 2, 1, {1, 0, 0}},            // a hit right of the square: held to 0 to 1
      {0.25f, 1, 1.5f, {0.75f, 1, 0}},  // brightness above 1: held to 1 where it overflows
  };
  // Take hue 0.25 with brightness 1.5. Six times the hue is 1.5, halfway through the second
  // sector, so red is 1.5 times 0.5, or 0.75, while green reaches 1.5 and is held to 1. With
  // saturation 2 at hue 0, green and blue would fall to -1 and are held to 0.
  for (const auto& c : cases)
    ExpectColor(HueColorPickerManager::HSVToRGB(c.h, c.s, c.v, 1.0f), c.rgb,
                "h " + std::to_string(c.h) + " s " + std::to_string(c.s) + " v " + std::to_string(c.v));
  EXPECT_EQ(HueColorPickerManager::HSVToRGB(0, 0, 1, 0.25f).a, 0.25f) << "alpha passes through";
}

TEST_F(ColorRulesTest, TheSpectrumPeaksInTurnAndGoesFromDarkToLight) {
  auto* owner = engine::GameObject::Create("Spectrum");
  auto* renderer = owner->AddComponent<engine::SpriteRenderer>();
  auto* manager = owner->AddComponent<ColorPickerManager>();
  // The renderer is assigned before the first frame runs, because the texture and its sprite are
  // expected to be ready right after it.
  manager->pickerSprite = renderer;
  RunFrames(1);
  ASSERT_NE(manager->spectrum, nullptr);
  EXPECT_EQ(manager->spectrum->width, 767);
  EXPECT_EQ(manager->spectrum->height, 256);
  // One apply means the pixels are uploaded together, not once per pixel or column.
  EXPECT_EQ(manager->spectrum->applyCount(), 1);
  struct Case {
    int x, y;
    engine::Color rgb;
  } cases[] = {
      {0, 128, {1, 0, 0}},   {256, 128, {0, 1, 0}}, {512, 128, {0, 0, 1}},
      {0, 0, {0.5f, 0, 0}},  {0, 255, {1, 0.49609375f, 0.49609375f}},
      {766, 128, {254.0f / 256, 0, 2.0f / 256}}, {384, 64, {0, 0.25f, 0.25f}},
  };
  // Red, green and blue peak at columns 0, 256 and 512, with ramps 256 wide. Column 766 is two
  // steps short of red's return at 768. Height shifts every channel by (y - 128) / 256 and then
  // clamps: at column 384 green and blue are 0.5, and row 64 takes off 0.25, leaving 0.25.
  for (const auto& c : cases)
    ExpectColor(manager->spectrum->GetAppliedPixel(c.x, c.y), c.rgb, std::to_string(c.x) + "," + std::to_string(c.y));
  auto sprite = std::static_pointer_cast<engine::TextureSprite>(renderer->sprite);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, manager->spectrum);
  EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 767, 256}));
  EXPECT_EQ(sprite->pivot, (engine::Vector2{0, 0}));
  EXPECT_FLOAT_EQ(ColorPickerSlider::CalculatePixelUnits(*sprite), 100.0f);
}

TEST_F(ColorRulesTest, AColourBecomesBytesTruncatedTowardZero) {
  auto* m = engine::GameObject::Create("Phases")->AddComponent<AvatarSelectPhaseManager>();
  struct Case {
    engine::Color c;
    std::uint8_t r, g, b;
  } cases[] = {
      {{0.5f, 0.25f, 0.25f, 0.3f}, 127, 63, 63},
      {{1, 1, 1, 1}, 255, 255, 255},
      {{0.999f, 0.0039f, 0, 1}, 254, 0, 0},
      {{1.5f, -0.2f, 0, 1}, 255, 0, 0},  // out of range: held to the byte
  };
  // 0.5 times 255 is 127.5 and becomes 127, and 0.999 gives 254.745 and becomes 254. Rounding
  // would have made them 128 and 255.
  for (const auto& c : cases) {
    m->SetHairColorValue(c.c);
    EXPECT_EQ(m->hairColorValur_R, c.r);
    EXPECT_EQ(m->hairColorValur_G, c.g);
    EXPECT_EQ(m->hairColorValur_B, c.b);
  }
}

TEST_F(ColorRulesTest, TheRecordTakesTheSavedSkinWhenNoneWasPicked) {
  auto* save = engine::GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
  save->AutoSave = false;
  save->Init();
  GameInstance::SetForTest(save);
  // The order is body, hair, skin, then red, green and blue. The saved body, hair and colour
  // differ from those picked below, so the result shows which source each byte came from.
  const std::uint8_t saved[6] = {2, 3, 2, 9, 9, 9};
  ASSERT_TRUE(save->SetAvatarSelectData(saved));
  auto* m = engine::GameObject::Create("Phases")->AddComponent<AvatarSelectPhaseManager>();
  m->bodyID = 1;
  m->hairID = 0;
  m->SetHairColorValue({0.2f, 0.4f, 0.6f, 1});
  // Only the third byte, 2, comes from the save. The colour bytes are 0.2, 0.4 and 0.6 times 255.
  EXPECT_EQ(m->GetAvatarSelectData(), (std::vector<std::uint8_t>{1, 0, 2, 51, 102, 153}));
  // Zero is a real choice of skin and must not be mistaken for nothing picked.
  m->skinColorID = 0;
  EXPECT_EQ(m->GetAvatarSelectData()[2], 0);
  GameInstance::Clear();
}

}  // namespace
