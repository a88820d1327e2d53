// The distance fade of the talk scenes: the screen fades out while the player's head is within
// reach of a character or too low, and back in once it is clear.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/render/Camera.h"
#include "story/cinematics/CharacterDontTouchManager.h"
#include "tests/debug/story/cinematics/StillTalk.h"

namespace {

class CharacterDontTouchManagerTest : public story_testing::StillTalk {
 protected:
  void SetUp() override {
    StillTalk::SetUp();
    if (HasFatalFailure()) return;
    fade = engine::FindObjectOfType<CharacterDontTouchManager>();
    ASSERT_NE(fade, nullptr);
    mirt = OnStage(1);
    ASSERT_NE(mirt, nullptr);
  }
  // Puts Mirt `metres` to the side of the player's head.
  void PlaceMirt(float metres) {
    const engine::Vector3 head = engine::Camera::main()->transform()->position();
    mirt->transform()->SetPosition({head.x + metres, 0, head.z});
    RunSeconds(0.1);
  }
  float ScreenAlpha() const { return gm()->loadingCanvasGroup ? gm()->loadingCanvasGroup->alpha : -1.0f; }
  CharacterDontTouchManager* fade = nullptr;
  engine::GameObject* mirt = nullptr;
};

TEST_F(CharacterDontTouchManagerTest, CloseToACharacterTheScreenFadesOutAndSteppingBackFadesItIn) {
  PlaceMirt(2.0f);
  EXPECT_FALSE(fade->isFadeOut);
  EXPECT_EQ(ScreenAlpha(), 0.0f);
  PlaceMirt(0.3f);
  EXPECT_TRUE(fade->isFadeOut);
  EXPECT_TRUE(fade->isNearFadeChack);
  EXPECT_EQ(ScreenAlpha(), 1.0f);
  PlaceMirt(0.5f);
  EXPECT_FALSE(fade->isFadeOut);
  EXPECT_EQ(ScreenAlpha(), 0.0f);
  // A hidden character is no obstacle.
  mirt->SetActive(false);
  PlaceMirt(0.1f);
  EXPECT_FALSE(fade->isFadeOut);
}

TEST_F(CharacterDontTouchManagerTest, AHeadTooLowKeepsTheScreenDarkWhereverItIs) {
  PlaceMirt(2.0f);
  fade->ngHightOffset = 100.0f;
  RunSeconds(0.1);
  EXPECT_TRUE(fade->isHightFade);
  EXPECT_EQ(ScreenAlpha(), 1.0f);
  fade->ngHightOffset = -100.0f;
  RunSeconds(0.1);
  EXPECT_FALSE(fade->isHightFade);
  EXPECT_EQ(ScreenAlpha(), 0.0f);
}

}  // namespace
