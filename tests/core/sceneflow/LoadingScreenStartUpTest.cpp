// The loading screen through the game's own start-up and scene changes.
#include <gtest/gtest.h>

#include <string>

#include "core/audio/AudioManager.h"
#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/sceneflow/LoadingTipsController.h"
#include "core/sceneflow/TipsOrder.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/TextMesh.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class LoadingScreenStartUpTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    UseSceneFlowStubs();
  }
  void TearDown() override {
    BaseTitleScreenManager::ReturnTitle = false;
    GameFixture::TearDown();
  }
  LoadingTipsController* tips() const { return gm()->loadingTipsController.get(); }

  // Runs a change to its end; the seconds the loading screen was up after the scene set-up
  // finished (the tip's wait) and whether audio was unmuted while the tip showed.
  struct Watched {
    double shownAfterSetUp = 0;
    bool unmutedWhileShown = false;
    bool voiceHeard = false;
  };
  Watched RunChange() {
    Watched w;
    bool setUpDone = false;
    RunFrames(1);
    for (int i = 0; i < 72 * 30 && gm()->IsLoading; ++i) {
      Tick(kFrame);
      if (!setUpDone && log.ContainsSubstring("秒、Load画面を見せるためにわざと待ちます")) setUpDone = true;
      if (tips()->IsShowing) {
        if (setUpDone) w.shownAfterSetUp += kFrame;
        w.unmutedWhileShown = w.unmutedWhileShown || !GameInstance::AudioManager()->IsMuted();
        for (auto& se : GameInstance::AudioManager()->SE_AudioSourceArray)
          if (se->isPlaying() && se->clip()->name().starts_with("VOD_KORVEX_")) w.voiceHeard = true;
      }
    }
    EXPECT_FALSE(gm()->IsLoading);
    return w;
  }
  static void Tick(double s) { Engine::Tick(s); }
};

TEST_F(LoadingScreenStartUpTest, TheFirstChangeShowsTheStudioLogoWithSoundThenChosenTipsForTheirTime) {
  StartGame(9, Application::kLanguageEnglish);
  ASSERT_TRUE(tips());
  Watched first = RunChange();
  EXPECT_TRUE(log.Contains("Tips index 0が引数で渡されてきたので強制表示"));
  EXPECT_EQ(tips()->loadingImageID, 0);
  EXPECT_TRUE(first.unmutedWhileShown);
  EXPECT_TRUE(first.voiceHeard);  // the studio logo's voice plays from the instance clips
  const TipsOrder& rows = tips()->tipsOrder;
  EXPECT_GE(first.shownAfterSetUp + 1e-6, rows.durationSecEn[0]);
  EXPECT_FALSE(tips()->IsShowing);
  EXPECT_TRUE(GameManager::alreadyShowKORVEXLogo);

  // Into the private room: its once-only tip, in English, for at least its time.
  log.Clear();
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
  Watched room = RunChange();
  EXPECT_FALSE(log.ContainsSubstring("強制表示"));
  const int roomTip = tips()->loadingImageID;
  ASSERT_GE(roomTip, 1);
  EXPECT_EQ(rows.tipsObjectName[size_t(roomTip)], "Tips_MyRoom");
  EXPECT_TRUE(log.Contains("Tips index " + std::to_string(roomTip) + "に優先フラグが立っていて、未再生なので再生する"));
  EXPECT_GE(room.shownAfterSetUp + 1e-6, rows.durationSecEn[size_t(roomTip)]);
  EXPECT_FALSE(room.voiceHeard);

  // Again: the room's tip has been shown in this save, so a random one comes, never the logo.
  log.Clear();
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_02_Noon, true);
  Watched again = RunChange();
  EXPECT_TRUE(log.Contains("優先TIPS無し"));
  const int randomTip = tips()->loadingImageID;
  EXPECT_GT(randomTip, 0);
  EXPECT_NE(randomTip, roomTip);
  EXPECT_NE(rows.priority[size_t(randomTip)], TipsOrder::kForcedPriority);
  EXPECT_GE(again.shownAfterSetUp + 1e-6, rows.durationSecEn[size_t(randomTip)]);
}

TEST_F(LoadingScreenStartUpTest, TheSpriteAnimationHeadsetWaitsTheFirstTipsTimeEveryChange) {
  StartGame(8, Application::kLanguageJapanese);  // the stand-alone kind with sprite loading
  RunChange();
  log.Clear();
  gm()->MasterSceneLoad(ISMS_SceneType::MS_MyRoom_ja_JP, SC_SceneType::SC_MyRoom_LIGHTING_01_Morning, true);
  Watched room = RunChange();
  EXPECT_FALSE(log.ContainsSubstring("出て良いTipsの項目数"));  // no tip was chosen
  EXPECT_EQ(tips()->loadingImageID, 0);
  EXPECT_GE(room.shownAfterSetUp + 1e-6, tips()->tipsOrder.durationSecJp[0]);
}

}  // namespace
