// The title screen played through the wand's pointer: the start rule, locks by progress,
// the tutorial list and the start button's hover.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Find.h"
#include "tests/debug/room/RoomPlay.h"
#include "room/title/TitleScreenManager.h"

namespace {

class TitleScreenTest : public room_test::RoomPlay {
 protected:
  TitleScreenManager* title() const { return engine::FindObjectOfType<TitleScreenManager>(); }

  // A save with an avatar, optionally the first tutorial and the first `stages` stages cleared.
  void Prepare(bool firstTutorial, int stages = 0) {
    // The tests need only a selection that the save accepts, since having an avatar is what moves
    // the start rule on. The ASSERT below leaves this helper alone, not the calling test.
    const std::uint8_t avatar[6] = {1, 2, 2, 127, 63, 63};
    ASSERT_TRUE(save()->SetAvatarSelectData(avatar));
    if (firstTutorial) save()->ClearFirstTutorial();
    // Stages are cleared from 1 upwards without gaps, and with 0 the loop does nothing. The reload
    // has to come last so that the new title is set up from the finished save.
    for (int s = 1; s <= stages; ++s) save()->SetStageClearCount(s, 1);
    ReloadTitle();
  }
  ButtonView::State StateOf(const engine::Ref<ButtonView>& b) const { return b->CurrentState(); }
};

// First case of the start rule: without an avatar, Start leads to avatar creation. With an avatar
// but no first tutorial it leads to the opening, and with both to the private room, as the next
// two tests show.
TEST_F(TitleScreenTest, ANewSaveStartsAvatarCreationWithTheAvatarTutorialDifficultyAndHandLocked) {
  StartAtTitle();
  TitleScreenManager* t = title();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(StateOf(t->avatarBtn), ButtonView::State::UnSelect);
  EXPECT_TRUE(t->avatarBtn->LockSprite()->gameObject()->activeSelf());
  EXPECT_EQ(StateOf(t->tutorialBtn), ButtonView::State::UnSelect);
  EXPECT_EQ(StateOf(t->optionBtn), ButtonView::State::Normal);
  // Gray text is only the visible half of the lock. The colliders checked next are inactive, so
  // the pointer has nothing to hit on those options.
  for (auto* text : {t->stmDifficulty.get(), t->stmNormal.get(), t->stmHard.get(), t->stmHand.get(),
                     t->stmLeftHand.get(), t->stmRightHand.get()})
    EXPECT_EQ(text->color, TitleScreenManager::GrayColor) << text->name();
  for (auto* c : {t->colliderNormal.get(), t->colliderHard.get(), t->colliderLeftHand.get(), t->colliderRightHand.get()})
    EXPECT_FALSE(c->gameObject()->activeSelf()) << c->name();
  EXPECT_TRUE(t->stmDifficultyComment->gameObject()->activeSelf());
  EXPECT_TRUE(t->stmHandComment->gameObject()->activeSelf());

  // The locked tutorial button refuses by itself; the title does not open the list.
  ASSERT_TRUE(Press(TitleScreenManager::BtnTutorial));
  EXPECT_EQ(t->mState, TitleScreenManager::TitleState::Title);
  EXPECT_EQ(Heard("SE_Room_Cancel2"), 1);

  ASSERT_TRUE(Press(TitleScreenManager::Node_BtnStart));
  EXPECT_EQ(Heard("SE_TitleButton"), 1);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_TitleScreen_en_US => MS_AvatarSelect_en_US"));
}

TEST_F(TitleScreenTest, AnAvatarWithoutTheFirstTutorialStartsTheOpening) {
  UseSceneFlowStubs();
  StartAtTitle();
  // An avatar alone, without the first tutorial. This opens the avatar button on the title while
  // Start still goes to the opening.
  Prepare(false);
  EXPECT_EQ(title()->avatarBtn->CurrentState(), ButtonView::State::Normal);
  ASSERT_TRUE(Press(TitleScreenManager::Node_BtnStart));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_TitleScreen_en_US => MS_Opning_en_US"));
  EXPECT_EQ(gm()->currentMasterSceneType, ISMS_SceneType::MS_Opning_en_US);
}

TEST_F(TitleScreenTest, TheFirstTutorialClearedStartsThePrivateRoomWithTheHoursLighting) {
  // Fixes the local hour at 17, for which the sunset lighting is expected. With the real clock the
  // child scene would depend on when the test runs.
  engine::Application::SetLocalHourProvider([] { return 17; });
  UseSceneFlowStubs();
  StartAtTitle();
  Prepare(true);
  ASSERT_TRUE(Press(TitleScreenManager::Node_BtnStart));
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_TitleScreen_en_US => MS_MyRoom_en_US"));
  EXPECT_EQ(gm()->currentChildSceneType, SC_SceneType::SC_MyRoom_LIGHTING_03_Sunset);
}

TEST_F(TitleScreenTest, TutorialEntriesThreeToSixUnlockWithStagesOneToFour) {
  StartAtTitle();
  // The same save is used in every round and cleared stages add up, so the count has to rise. Each
  // round goes back to the title with Cancel before the next reload.
  for (int stages = 0; stages <= 4; ++stages) {
    SCOPED_TRACE("stages cleared: " + std::to_string(stages));
    Prepare(true, stages);
    TitleScreenManager* t = title();
    ASSERT_TRUE(Press(TitleScreenManager::BtnTutorial));
    ASSERT_EQ(t->mState, TitleScreenManager::TitleState::Tutorial);
    EXPECT_TRUE(t->objTutorial->activeSelf());
    EXPECT_FALSE(t->objTitle->activeSelf());
    EXPECT_EQ(t->tutorialCancelButton->CurrentState(), DialogButtonView::State::Open);
    for (auto* b : {&t->openingBtn, &t->tutorial01Btn, &t->tutorial02Btn})
      EXPECT_EQ((*b)->CurrentState(), ButtonView::State::Normal) << (*b)->name();
    // Entry s + 2 depends on stage s, so index s - 1 holds its button. With two stages cleared,
    // entries 03 and 04 are Normal and 05 and 06 are UnSelect.
    const engine::Ref<ButtonView>* byStage[] = {&t->tutorial03Btn, &t->tutorial04Btn, &t->tutorial05Btn,
                                                &t->tutorial06Btn};
    for (int s = 1; s <= 4; ++s)
      EXPECT_EQ((*byStage[s - 1])->CurrentState(), s <= stages ? ButtonView::State::Normal : ButtonView::State::UnSelect)
          << "entry 0" << s + 2;
    ASSERT_TRUE(Press(TitleScreenManager::BtnCancel));
    EXPECT_EQ(t->mState, TitleScreenManager::TitleState::Title);
    EXPECT_TRUE(t->objTitle->activeSelf());
    EXPECT_EQ(t->tutorialCancelButton->CurrentState(), DialogButtonView::State::Wait);
  }
}

TEST_F(TitleScreenTest, ALockedTutorialEntryLoadsNothingAndAnOpenOneSetsReturnTitle) {
  UseSceneFlowStubs();
  StartAtTitle();
  Prepare(true, 0);
  ASSERT_TRUE(Press(TitleScreenManager::BtnTutorial));
  ASSERT_TRUE(Press("PF_UI_Button_Tutorial03"));
  // A few frames give a wrongly started load time to show itself before the checks that nothing is
  // loading and the flag is still unset.
  RunFrames(5);
  EXPECT_FALSE(gm()->IsLoading);
  EXPECT_FALSE(TitleScreenManager::ReturnTitle);
  ASSERT_TRUE(Press(TitleScreenManager::BtnOpening));
  // ReturnTitle is static, so it outlives the title scene and is still set when the opening ends.
  // That is how a replay from the list finds its way back.
  EXPECT_TRUE(TitleScreenManager::ReturnTitle);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_TitleScreen_en_US => MS_Opning_en_US"));
  // The opening's own exit goes back to the title, whichever scene it asks for.
  gm()->MasterSceneLoad(ISMS_SceneType::MS_Tutorial_ja_JP, SC_SceneType::SC_Tutorial_00, true);
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_TRUE(log.Contains("MS_Opning_en_US => MS_TitleScreen_en_US"));
  EXPECT_FALSE(TitleScreenManager::ReturnTitle) << "the title's set-up clears it";
}

TEST_F(TitleScreenTest, PointingAtStartSelectsItWithTheHoverSoundAndPointingAwayReturnsItToNormal) {
  StartAtTitle();
  TitleScreenManager* t = title();
  ASSERT_TRUE(AimAt(Active(TitleScreenManager::Node_BtnStart)));
  EXPECT_EQ(t->animatorStartBtn->GetInteger("State"), 1);
  EXPECT_EQ(Heard("SE_Room_Hover"), 1);
  // Aiming at another button is what takes the pointer off Start. The animator's State goes from 1
  // back to 0 without any press.
  ASSERT_TRUE(AimAt(Active(TitleScreenManager::BtnOption)));
  EXPECT_EQ(t->animatorStartBtn->GetInteger("State"), 0);
}

}  // namespace
