// The title's options played through the wand's pointer: volume steps, their guard against
// quick presses, Cancel, the Hard notice, and what OK does for languages and the hand.
#include <gtest/gtest.h>

#include "core/audio/AudioManager.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "engine/Find.h"
#include "tests/debug/room/RoomPlay.h"
#include "room/title/TitleScreenManager.h"

namespace {

using Channel = TitleScreenManager::Channel;

class TitleOptionsTest : public room_test::RoomPlay {
 protected:
  // Looks the manager up at every call, because reloading the title brings a new one. Tests that
  // keep the pointer in a variable take it after their last reload for the same reason.
  TitleScreenManager* title() const { return engine::FindObjectOfType<TitleScreenManager>(); }
  // Counts the log lines that are exactly "WriteSaveData". The total runs from the start of the
  // log, so tests note it before a press and compare the difference.
  int Saves() const {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text == "WriteSaveData";
    return n;
  }
  float Mixer(const char* parameter) const {
    // A parameter that the mixer does not have reads as -999, far from the volumes expected here,
    // so a wrong name fails the comparison instead of passing as 0 dB.
    return GameInstance::AudioManager()->qyxMixer->GetFloat(parameter).value_or(-999.0f);
  }
  // Opens the options panel from the title.
  void OpenOptions() {
    ASSERT_TRUE(Press(TitleScreenManager::BtnOption));
    ASSERT_EQ(title()->mState, TitleScreenManager::TitleState::Option);
  }
  // Presses a volume cursor once the previous volume press is more than 0.2 s old.
  void PressVolume(const char* cursor) {
    // 0.25 s is just past the 0.2 s guard. Without the wait, the second of two calls in a row
    // would be ignored and the expected steps would be off by one.
    RunSeconds(0.25);
    ASSERT_TRUE(Press(cursor));
  }
  // A save with the first tutorial and stage 4 cleared, so that difficulty and hand are open.
  void OpenEverything() {
    // Progress is written before the reload because the title works out its locks while it is set
    // up; a title already on screen would keep difficulty and hand closed.
    save()->ClearFirstTutorial();
    save()->SetStageClearCount(4, 1);
    ReloadTitle();
  }
};

TEST_F(TitleOptionsTest, APressWithinAFifthOfASecondOfAVolumePressIsIgnored) {
  StartAtTitle();
  OpenOptions();
  TitleScreenManager* t = title();
  ASSERT_EQ(t->nowMasterVolume, 10) << "a new save holds 0 dB";
  // Each round makes one press that counts and one that comes too early: 10 becomes 9 and stays 9,
  // then 9 becomes 8 and stays 8. The wait inside PressVolume ends the guard between rounds.
  for (int expected : {9, 8}) {
    PressVolume("Cursor_Down_MasterVol");
    EXPECT_EQ(t->nowMasterVolume, expected);
    ASSERT_TRUE(Press("Cursor_Down_MasterVol"));  // a few frames later
    EXPECT_EQ(t->nowMasterVolume, expected);
  }
  EXPECT_EQ(t->masterVolumeText->text(), "8");
}

TEST_F(TitleOptionsTest, EveryPressAtTheEndOfTheTableStillSavesAppliesAndPlays) {
  StartAtTitle();
  OpenOptions();
  TitleScreenManager* t = title();
  struct Case {
    const char* cursor;
    Channel channel;
    int start, expected;
    const char* parameter;
    const char* feedback;  // nullptr: none
  } cases[] = {
      {"Cursor_Up_MasterVol", Channel::Master, 10, 10, "MasterVolume", "SE_Room_OK2"},
      {"Cursor_Up_SEVol", Channel::SE, 10, 10, "SEVolume", "SE_Room_OK2"},
      {"Cursor_Up_VoiceVol", Channel::Voice, 10, 10, "VoiceVolume", "VOD_TitleCall_Mirt"},
      {"Cursor_Up_BGMVol", Channel::BGM, 10, 10, "BGMVolume", nullptr},
      {"Cursor_Down_BGMVol", Channel::BGM, 0, 0, "BGMVolume", nullptr},
      {"Cursor_Down_SEVol", Channel::SE, 0, 0, "SEVolume", "SE_Room_OK2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    // NowStep gives access to the step itself, so the case can start at an end of the table
    // without ten presses. This changes neither the save nor the mixer, which leaves both for the
    // press to update.
    t->NowStep(c.channel) = c.start;
    // 5 dB is neither the 0 dB of step 10 nor the -80 dB of step 0. The step does not move in
    // these cases, so only a value really written by the press can make the mixer check pass.
    GameInstance::AudioManager()->qyxMixer->SetFloat(c.parameter, 5.0f);
    const int saves = Saves();
    RunSeconds(0.25);
    // Cleared after the wait and right before the press, so the count below holds only the sound
    // of this press.
    ClearHeard();
    ASSERT_TRUE(Press(c.cursor));
    EXPECT_EQ(t->NowStep(c.channel), c.expected);
    EXPECT_EQ(Saves(), saves + 1);
    // The same table converts steps to decibels for all four channels, in spite of its name.
    const float db = t->masterVolumeSetList[static_cast<size_t>(c.expected)];
    EXPECT_EQ(Mixer(c.parameter), db);
    // Master and SE answer with a sound effect and Voice with a spoken line. BGM plays neither of
    // the two, so its case checks that both counts are 0.
    if (c.feedback) EXPECT_EQ(Heard(c.feedback), 1);
    else EXPECT_EQ(Heard("SE_Room_OK2") + Heard("VOD_TitleCall_Mirt"), 0);
  }
  EXPECT_EQ(save()->GetSEVolume(), -80.0f);
  EXPECT_EQ(save()->GetBGMVolume(), -80.0f);
}

TEST_F(TitleOptionsTest, CancelRestoresAndSavesTheVolumesOfThePanelsOpeningAndDropsPendingChoices) {
  StartAtTitle();
  OpenEverything();
  TitleScreenManager* t = title();
  OpenOptions();
  PressVolume("Cursor_Down_MasterVol");
  PressVolume("Cursor_Down_MasterVol");
  PressVolume("Cursor_Down_VoiceVol");
  // Puts the last volume press more than 0.2 s in the past, so the guard has no part in the
  // choices that follow.
  RunSeconds(0.25);
  ASSERT_TRUE(Press(TitleScreenManager::Node_Hard));
  ASSERT_TRUE(Press(TitleScreenManager::Node_Japanese));
  ASSERT_TRUE(Press(TitleScreenManager::Node_LeftHand));
  // Two steps down from 10 give step 8, which is -4 dB, and it is in the save before OK is
  // pressed. Volumes take effect at once, so Cancel has to write the old ones back, while the
  // choices above are only pending and can simply be dropped.
  EXPECT_EQ(save()->GetMasterVolume(), -4.0f);
  const int saves = Saves();
  ASSERT_TRUE(Press(TitleScreenManager::BtnCancel));
  EXPECT_EQ(t->mState, TitleScreenManager::TitleState::Title);
  EXPECT_TRUE(t->objTitle->activeSelf());
  EXPECT_EQ(t->nowMasterVolume, 10);
  EXPECT_EQ(t->nowVoiceVolume, 10);
  EXPECT_EQ(t->masterVolumeText->text(), "10");
  EXPECT_EQ(save()->GetMasterVolume(), 0.0f);
  EXPECT_EQ(save()->GetVoiceVolume(), 0.0f);
  EXPECT_EQ(Mixer("MasterVolume"), 0.0f);
  // Only "more than before" is required, since the number of writes Cancel makes is not part of
  // the rule.
  EXPECT_GT(Saves(), saves);
  EXPECT_EQ(t->mDifficulty, SaveDataManager::Difficulty::Normal);
  EXPECT_EQ(t->mTextLanguage, LocalizeManager::kEnglish);
  EXPECT_EQ(t->mDomainHand, InputManager::DominantHand::Right);
  // The check marks are compared as well as the values, because the pending choices had moved them
  // and the panel would otherwise open next time showing choices that were never accepted.
  EXPECT_TRUE(t->srNormalCheckMark->enabled());
  EXPECT_FALSE(t->srHardCheckMark->enabled());
  EXPECT_TRUE(t->srLanguageEn->enabled());
  EXPECT_TRUE(t->srRightHandCheckMark->enabled());
  EXPECT_EQ(t->optionCancelButton->CurrentState(), DialogButtonView::State::Close);
  EXPECT_EQ(save()->GetDifficulty(), SaveDataManager::Difficulty::Normal);
}

TEST_F(TitleOptionsTest, ASavedVolumeOutsideTheTableShowsMinusOneAndCancelLeavesIt) {
  StartAtTitle();
  // -5 dB matches no entry of the table, so the title finds no step for it and uses -1. The save
  // and the mixer both get the value before the reload, so that the checks after Cancel can tell
  // whether either was touched.
  save()->SetMasterVolume(-5.0f);
  GameInstance::AudioManager()->qyxMixer->SetFloat("MasterVolume", -5.0f);
  ReloadTitle();
  TitleScreenManager* t = title();
  EXPECT_EQ(t->nowMasterVolume, -1);
  EXPECT_EQ(t->masterVolumeText->text(), "-1");
  OpenOptions();
  // Another channel is changed so that Cancel has something to restore: BGM returns to 0 dB, while
  // the master volume at step -1 has no table entry to go back to and keeps its -5 dB.
  PressVolume("Cursor_Down_BGMVol");
  RunSeconds(0.25);
  ASSERT_TRUE(Press(TitleScreenManager::BtnCancel));
  EXPECT_EQ(t->nowMasterVolume, -1);
  EXPECT_EQ(save()->GetMasterVolume(), -5.0f);
  EXPECT_EQ(Mixer("MasterVolume"), -5.0f);
  EXPECT_EQ(save()->GetBGMVolume(), 0.0f);
  // From -1 either cursor gives step 0.
  OpenOptions();
  PressVolume("Cursor_Up_MasterVol");
  EXPECT_EQ(t->nowMasterVolume, 0);
}

TEST_F(TitleOptionsTest, AShortVolumeTableHoldsTheStepsWithinItAndSaysSoOnce) {
  StartAtTitle();
  TitleScreenManager* t = title();
  // Five entries make 4 the last valid step. The SE step is lowered to 4 by hand because the 10 of
  // a new save would lie outside this table.
  t->masterVolumeSetList = {-80, -40, -20, -10, 0};
  t->nowSEVolume = 4;
  OpenOptions();
  PressVolume("Cursor_Up_SEVol");
  PressVolume("Cursor_Up_SEVol");
  EXPECT_EQ(t->nowSEVolume, 4);
  EXPECT_EQ(save()->GetSEVolume(), 0.0f);
  int errors = 0;
  // Two presses were made on the short table but one message is expected, so the warning must not
  // be repeated with each press.
  for (const auto& l : log.Lines()) errors += l.text.find("the volume table has 5 entries") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(TitleOptionsTest, ChoosingHardShowsItsNoticeOnlyWhenItBecomesHard) {
  StartAtTitle();
  OpenEverything();
  TitleScreenManager* t = title();
  SystemDialogManager* dialog = GameInstance::SystemDialogManager();
  // Keeps the dialog data of the moment. A notice puts a new object in its place, so comparing the
  // two tells whether one was shown, even if its text were the same.
  auto shown = dialog->dialogData;
  struct Step {
    const char* choice;
    bool notice;
  } steps[] = {{TitleScreenManager::Node_Hard, true}, {TitleScreenManager::Node_Hard, false},
               {TitleScreenManager::Node_Normal, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.choice);
    OpenOptions();
    ASSERT_TRUE(Press(s.choice));
    ASSERT_TRUE(Press(TitleScreenManager::BtnOk));
    EXPECT_EQ(t->mState, TitleScreenManager::TitleState::Title);
    EXPECT_EQ(dialog->dialogData != shown, s.notice);
    if (s.notice) {
      EXPECT_EQ(dialog->dialogData->text,
                GameInstance::LocalizeManager()->GetText(StringID::TITLE_MENU_OPTION_DIFFICULTY_HARD_ANNOTATION));
      dialog->dialogData->text.clear();  // read
    }
    // Renewed after each round so that the next one is compared with the latest dialog; otherwise
    // the first notice would count as new again in the second step.
    shown = dialog->dialogData;
    RunSeconds(0.5);
  }
  EXPECT_EQ(save()->GetDifficulty(), SaveDataManager::Difficulty::Normal);
}

TEST_F(TitleOptionsTest, AVoiceOnlyChangeReloadsTheTitle) {
  StartAtTitle();
  OpenOptions();
  ASSERT_TRUE(Press(TitleScreenManager::Node_JapaneseVoice));
  ASSERT_TRUE(Press(TitleScreenManager::BtnOk));
  EXPECT_TRUE(log.Contains("言語設定を変更したのでタイトルシーンを再読み込み"));
  ASSERT_TRUE(RunUntilLoaded());
  // Both names are the English title because the text language did not change. The scene is loaded
  // again all the same, which is why the log and not the scene type shows the reload.
  EXPECT_TRUE(log.Contains("MS_TitleScreen_en_US => MS_TitleScreen_en_US"));
  EXPECT_EQ(save()->GetVoiceLanguage(), LocalizeManager::kJapanese);
  EXPECT_EQ(save()->GetTextLanguage(), LocalizeManager::kEnglish);
}

TEST_F(TitleOptionsTest, AHandOnlyChangeMovesThePointerAQuarterSecondAfterOkWithoutAReload) {
  StartAtTitle();
  OpenEverything();
  OpenOptions();
  ASSERT_TRUE(Press(TitleScreenManager::Node_LeftHand));
  // The parent is noted before OK because the move comes in two parts: the input manager and the
  // save change at once, the pointer's parent a quarter of a second later.
  engine::Transform* before = pointer()->transform()->parent();
  ASSERT_TRUE(Press(TitleScreenManager::BtnOk));
  EXPECT_EQ(GameInstance::InputManager()->dominantHand, InputManager::DominantHand::Left);
  EXPECT_EQ(save()->GetDominantHand(), InputManager::DominantHand::Left);
  EXPECT_EQ(pointer()->transform()->parent(), before) << "not yet";
  // 0.3 s passes the quarter second. The pointer then has to hang on the dominant hand's
  // transform, with no load running and no reload message in the log.
  RunSeconds(0.3);
  EXPECT_FALSE(gm()->IsLoading);
  EXPECT_FALSE(log.Contains("言語設定を変更したのでタイトルシーンを再読み込み"));
  EXPECT_EQ(pointer()->transform()->parent(), GameInstance::InputManager()->dominantTrandform.get());
  // The title goes on working from the other hand.
  ASSERT_TRUE(Press(TitleScreenManager::BtnOption));
  EXPECT_EQ(title()->mState, TitleScreenManager::TitleState::Option);
}

}  // namespace
