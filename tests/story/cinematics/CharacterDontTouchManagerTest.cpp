// The distance fade of the talk scenes: the screen fades out while the player's head is within
// reach of a character or too low, and back in once it is clear.
#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/render/Camera.h"
#include "story/cinematics/CharacterDontTouchManager.h"
#include "story/talk/TalkManager.h"
#include "support/debug/GameFixture.h"

namespace {

class CharacterDontTouchManagerTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    ASSERT_TRUE(RunUntilLoaded());
    gm()->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, SC_SceneType::SC_Episode_01_GoScene, true);
    ASSERT_TRUE(RunUntilLoaded());
    talk = engine::FindObjectOfType<Talk::TalkManager>();
    ASSERT_NE(talk, nullptr);
    talk->isLeaving = true;  // the script stays still
    fade = engine::FindObjectOfType<CharacterDontTouchManager>();
    ASSERT_NE(fade, nullptr);
    mirt = talk->GetCharacterByID(1);
    ASSERT_NE(mirt, nullptr);
    mirt->SetActive(true);
  }
  // Puts Mirt `metres` to the side of the player's head.
  void PlaceMirt(float metres) {
    const engine::Vector3 head = engine::Camera::main()->transform()->position();
    mirt->transform()->SetPosition({head.x + metres, 0, head.z});
    RunSeconds(0.1);
  }
  float ScreenAlpha() const { return gm()->loadingCanvasGroup ? gm()->loadingCanvasGroup->alpha : -1.0f; }
  Talk::TalkManager* talk = nullptr;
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
