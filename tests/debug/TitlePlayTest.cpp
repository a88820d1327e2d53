// The title and avatar creation played by the driver as a person would: a new game through
// avatar creation, the tutorial race from the tutorial list, and a language change.
#include <gtest/gtest.h>

#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "debug/harness/PlanHarness.h"
#include "engine/Find.h"
#include "engine/ui/PressReport.h"
#include "room/title/TitleScreenManager.h"

namespace {

class TitlePlayTest : public testing_support::PlanFixture {
 protected:
  // A save with an avatar and the first tutorial done.
  static void PrepareAvatarAndFirstTutorial() {
    SaveDataManager* save = GameInstance::SaveDataManager();
    // The layout is body, hair, skin, then three colour channels, as the new-game test below reads
    // it back: here body 0, hair 1, skin 0 and colour 200, 180, 40.
    const std::uint8_t avatar[6] = {0, 1, 0, 200, 180, 40};
    save->SetAvatarSelectData(avatar);
    save->ClearFirstTutorial();
    // Comes last so that both the avatar and the tutorial flag are set when the save is made.
    save->Save();
  }
  // Finds the first line at or after `from` that equals `line` as a whole, and gives -1 when there
  // is none.
  static int Index(const std::vector<std::string>& log, const std::string& line, int from = 0) {
    for (int i = from; i < static_cast<int>(log.size()); ++i)
      if (log[static_cast<size_t>(i)] == line) return i;
    return -1;
  }
};

TEST_F(TitlePlayTest, ANewGameMakesTheAvatarAndGoesOnToTheOpening) {
  const auto run = RunPlan("new-game\navatar body 1 hair 2 skin 2 colour 0.5 -0.5\n", {}, 120);
  ASSERT_TRUE(run.ok()) << run;
  // Each search begins where the one before it hit, so the three scene changes have to appear in
  // this order: title, avatar creation, opening.
  const int title = Index(run.log, "GameInstance => MS_TitleScreen_en_US");
  const int avatar = Index(run.log, "MS_TitleScreen_en_US => MS_AvatarSelect_en_US", title);
  const int opening = Index(run.log, "MS_AvatarSelect_en_US => MS_Opning_en_US", avatar);
  EXPECT_GE(title, 0);
  EXPECT_GT(avatar, title);
  EXPECT_GT(opening, avatar);
  const auto bytes = GameInstance::SaveDataManager()->GetAvatarSelectData();
  EXPECT_TRUE(GameInstance::SaveDataManager()->IsExistAvatarData());
  ASSERT_EQ(bytes.size(), 6u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 2);
  const int want[3] = {127, 63, 63};
  // The channels follow the three part numbers, in bytes 3 to 5. The tolerance of 2 leaves room
  // for rounding: a wanted 127 accepts 125 through 129.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(bytes[3 + static_cast<size_t>(c)], want[c], 2) << "channel " << c;
}

// Backing out returns to the title, which is why the plan needs a second `new-game` before it can
// choose the special avatar. That avatar is stored as 99 in all three part bytes with a zero
// colour, and the whole vector is compared.
TEST_F(TitlePlayTest, TheSpecialAvatarAndBackingOut) {
  const auto run = RunPlan("new-game\navatar back\nnew-game\navatar special\n", {}, 120);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("MS_AvatarSelect_en_US => MS_TitleScreen_en_US"));
  EXPECT_EQ(GameInstance::SaveDataManager()->GetAvatarSelectData(), (std::vector<std::uint8_t>{99, 99, 99, 0, 0, 0}));
}

TEST_F(TitlePlayTest, TheTutorialRaceFromTheListIsFlownAndLeadsBackToTheTitle) {
  testing_support::PlanStart start;
  start.prepare = PrepareAvatarAndFirstTutorial;
  const auto run = RunPlan("title tutorial 2\n", start, 700);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("MS_TitleScreen_en_US => MS_SinglePlayer_Gameplay_en_US"));
  EXPECT_TRUE(run.Logged("loadedScene(2) : SC_Tutorial_00_GamePlay"));
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: free flight"));
  // The race still asks for the return talk, but the scene change that follows goes to the title.
  // Both lines are needed to tell this way out from the campaign's, where the talk is loaded.
  EXPECT_TRUE(run.Logged("SingleRaceSceneManager: to MS_Adventure_ja_JP with SC_Tutorial_00_ReturnScene"));
  EXPECT_TRUE(run.Logged("MS_SinglePlayer_Gameplay_en_US => MS_TitleScreen_en_US"));
  EXPECT_FALSE(run.Logged("MasterSceneLoad failed"));
  // The flag was already set by the prepare step, so this checks that replaying the tutorial does
  // not clear it.
  EXPECT_TRUE(GameInstance::SaveDataManager()->IsFirstTutorialClear());
}

TEST_F(TitlePlayTest, AskingForJapaneseReloadsTheTitleInJapanese) {
  const auto run = RunPlan("title options language ja ok\n", {}, 60);
  ASSERT_TRUE(run.ok()) << run;
  EXPECT_TRUE(run.Logged("言語設定を変更したのでタイトルシーンを再読み込み"));
  EXPECT_TRUE(run.Logged("MS_TitleScreen_en_US => MS_TitleScreen_ja_JP"));
  // The reload alone would not prove that the choice was kept, so the save's text language is read
  // as well.
  EXPECT_EQ(GameInstance::SaveDataManager()->GetTextLanguage(), LocalizeManager::kJapanese);
}

// The title drops a press that comes right after a volume step; the driver sees nothing happen
// and presses again, so steps in a row are each made and the OK after them is taken.
TEST_F(TitlePlayTest, VolumeStepsInARowAreEachMadeThoughTheTitleDropsAPressRightAfterOne) {
  const auto run = RunPlan("title options volume master down 3 ok\n", {}, 60);
  ASSERT_TRUE(run.ok()) << run;
  auto* title = engine::FindObjectOfType<TitleScreenManager>();
  ASSERT_NE(title, nullptr);
  // Three steps down from 10 give 7; a dropped step that was not pressed again would leave a
  // higher number.
  EXPECT_EQ(title->nowMasterVolume, 7) << "a new save holds step 10";
  EXPECT_NE(title->mState, TitleScreenManager::TitleState::Option) << "the OK was not taken";
  // Steps run from 0 to 10, hence 11 entries. The size is asserted before entry 7 is read, and the
  // save holds the volume found in that entry, not the step number.
  ASSERT_EQ(title->masterVolumeSetList.size(), 11u);
  EXPECT_EQ(GameInstance::SaveDataManager()->GetMasterVolume(), title->masterVolumeSetList[7]);
  // The second step, the third step and the OK each come right after a volume step, so each loses
  // at least one press.
  EXPECT_GE(engine::presses::Read().ignored, 3);
  EXPECT_EQ(engine::presses::Read().why, "a volume step was just pressed");
}

// Only the refusal is checked, so 0.1 is limit enough and an accepted plan need not finish. All
// the plans are played in turn on the one game started here. The plan with `language ja` alone
// lacks the closing `ok` or `cancel` that the accepted option plans have.
TEST_F(TitlePlayTest, OptionPlansAreReadOrRefusedBeforeTheRun) {
  struct Case {
    const char* plan;
    bool refused;
  } cases[] = {
      {"title options volume master down 2 voice ja cancel\n", false},
      {"title options hand left difficulty hard ok\n", false},
      {"title options language fr ok\n", true},
      {"title options language ja\n", true},
      {"avatar body 3 hair 0 skin 0\n", true},
      {"avatar body 0 hair 0 skin 0 colour 2 0\n", true},
      {"title tutorial 7\n", true},
  };
  StartAt();
  for (const auto& c : cases) {
    const auto run = Play(c.plan, 0.1);
    EXPECT_EQ(!run.refused.empty(), c.refused) << c.plan << run;
  }
}

}  // namespace
