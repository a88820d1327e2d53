// The options panel of TitleScreenManager: pending choices of difficulty, languages and hand
// until OK or Cancel, and volume steps that apply and save at each press.
#include <algorithm>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "room/title/TitleScreenManager.h"

namespace {
// An unset mark is skipped, so the remaining marks of a group still refresh.
void Mark(const engine::Ref<engine::SpriteRenderer>& mark, bool on) {
  if (mark) mark->SetEnabled(on);
}
// Without an AudioManager the press is silent, and the action that called this still goes on.
void PlayInstance(IS_GameInstance_AC_Enum clip) {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::GameInstance, static_cast<int>(clip), 0.5f);
}
}  // namespace

// The channel's numeric value is the row index, so the rows must stay in the order of the enum; a
// channel added without a row at its own value would read past the table. The table is static, so
// the returned reference stays valid.
const TitleScreenManager::ChannelInfo& TitleScreenManager::Info(Channel c) {
  static const ChannelInfo infos[] = {
      {"Cursor_Up_MasterVol", "Cursor_Down_MasterVol", AudioManager::MixerGroupMaster},
      {"Cursor_Up_BGMVol", "Cursor_Down_BGMVol", AudioManager::MixerGroupBGM},
      {"Cursor_Up_SEVol", "Cursor_Down_SEVol", AudioManager::MixerGroupSE},
      {"Cursor_Up_VoiceVol", "Cursor_Down_VoiceVol", AudioManager::MixerGroupVoice},
  };
  return infos[static_cast<int>(c)];
}

// Binds object names to handlers. Assigning through [] replaces an earlier entry, so a second call
// leaves one handler per name. The lambdas hold a plain this and must not be run after the manager
// is gone.
void TitleScreenManager::AddOptionActions() {
  dicAction[Node_Normal] = [this] { ActionDifficultyNormal(); };
  dicAction[Node_Hard] = [this] { ActionDifficultyHard(); };
  dicAction[Node_Japanese] = [this] { ActionLangJa(); };
  dicAction[Node_English] = [this] { ActionLangEn(); };
  dicAction[Node_JapaneseVoice] = [this] { ActionVoiceJa(); };
  dicAction[Node_EnglishVoice] = [this] { ActionVoiceEn(); };
  dicAction[Node_RightHand] = [this] { ActionRightHand(); };
  dicAction[Node_LeftHand] = [this] { ActionLeftHand(); };
  for (Channel c : {Channel::Master, Channel::BGM, Channel::SE, Channel::Voice}) {
    // The channel is captured by value because the loop variable ends with each turn, long before
    // a press runs the lambda.
    dicAction[Info(c).upObject] = [this, c] { ChangeVolume(c, +1); };
    dicAction[Info(c).downObject] = [this, c] { ChangeVolume(c, -1); };
  }
}

// ---- set-up ----

void TitleScreenManager::SetUpOptionValues() {
  // Without a save manager the steps keep the values they have, and the texts below still show
  // them.
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    nowMasterVolume = dbChange(save->GetMasterVolume());
    nowBGMVolume = dbChange(save->GetBGMVolume());
    nowSEVolume = dbChange(save->GetSEVolume());
    nowVoiceVolume = dbChange(save->GetVoiceVolume());
  }
  for (Channel c : {Channel::Master, Channel::BGM, Channel::SE, Channel::Voice}) ShowVolume(c);
  ReadPendingChoicesFromSave();
}

// Serves both set-up and Cancel: copying the saved values over the pending fields discards
// whatever was picked since. Without a save manager neither the fields nor the marks change.
void TitleScreenManager::ReadPendingChoicesFromSave() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  mDifficulty = save->GetDifficulty();
  mTextLanguage = save->GetTextLanguage();
  mVoiceLanguage = save->GetVoiceLanguage();
  mDomainHand = save->GetDominantHand();
  RefreshDifficulty();
  RefreshTextLanguage();
  RefreshVoiceLanguage();
  RefreshDomainHand();
}

// Turns a saved decibel value back into its step. The comparison is exact, which works because
// StoreVolume hands the save an entry of this same table. With entries -80, -20 and 0, a saved -20
// gives 1, while -10 matches nothing and gives -1. Of equal entries the first wins.
int TitleScreenManager::dbChange(float vol) const {
  for (size_t i = 0; i < masterVolumeSetList.size(); ++i)
    if (masterVolumeSetList[i] == vol) return static_cast<int>(i);
  return -1;
}

void TitleScreenManager::TextUpdate(engine::TextMesh* text, const std::string* value) {
  if (text && value) text->SetText(*value);
}

// ---- marks ----

void TitleScreenManager::RefreshDifficulty() {
  // Any value but Hard counts as normal here, so one of the two marks is on and the other off.
  const bool hard = mDifficulty == SaveDataManager::Difficulty::Hard;
  Mark(srNormalCheckMark, !hard);
  Mark(srHardCheckMark, hard);
}

// Tests against Japanese alone, so any other language value lights the English mark.
void TitleScreenManager::RefreshTextLanguage() {
  Mark(srLanguageJp, mTextLanguage == LocalizeManager::kJapanese);
  Mark(srLanguageEn, mTextLanguage != LocalizeManager::kJapanese);
}

void TitleScreenManager::RefreshVoiceLanguage() {
  Mark(srVoiceLanguageJp, mVoiceLanguage == LocalizeManager::kJapanese);
  Mark(srVoiceLanguageEn, mVoiceLanguage != LocalizeManager::kJapanese);
}

void TitleScreenManager::RefreshDomainHand() {
  // With no hand chosen yet, both marks stay as they are.
  if (mDomainHand == InputManager::DominantHand::None) return;
  Mark(srRightHandCheckMark, mDomainHand == InputManager::DominantHand::Right);
  Mark(srLeftHandCheckMark, mDomainHand == InputManager::DominantHand::Left);
}

// ---- choices ----

void TitleScreenManager::ActionDifficultyNormal() {
  // The choice handlers change only a pending field and its marks. Nothing reaches the save, the
  // LocalizeManager or the InputManager before ActionOk, which is why ActionCancel can undo them
  // by reading the save again.
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mDifficulty = SaveDataManager::Difficulty::Normal;
  RefreshDifficulty();
}
void TitleScreenManager::ActionDifficultyHard() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mDifficulty = SaveDataManager::Difficulty::Hard;
  RefreshDifficulty();
}
void TitleScreenManager::ActionLangJa() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mTextLanguage = LocalizeManager::kJapanese;
  RefreshTextLanguage();
}
void TitleScreenManager::ActionLangEn() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mTextLanguage = LocalizeManager::kEnglish;
  RefreshTextLanguage();
}
void TitleScreenManager::ActionVoiceJa() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mVoiceLanguage = LocalizeManager::kJapanese;
  RefreshVoiceLanguage();
}
void TitleScreenManager::ActionVoiceEn() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mVoiceLanguage = LocalizeManager::kEnglish;
  RefreshVoiceLanguage();
}
void TitleScreenManager::ActionRightHand() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mDomainHand = InputManager::DominantHand::Right;
  RefreshDomainHand();
}
void TitleScreenManager::ActionLeftHand() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Hover);
  mDomainHand = InputManager::DominantHand::Left;
  RefreshDomainHand();
}

// ---- volumes ----

int& TitleScreenManager::NowStep(Channel c) {
  // Gives a reference, so ChangeVolume and ActionCancel write the step through it.
  switch (c) {
    case Channel::Master: return nowMasterVolume;
    case Channel::BGM: return nowBGMVolume;
    case Channel::SE: return nowSEVolume;
    // Voice leaves the switch for the return below, so every path returns a valid reference.
    case Channel::Voice: break;
  }
  return nowVoiceVolume;
}

// The steps as they were when the panel opened: ActionOption fills them and ActionCancel reads
// them. ChangeVolume must leave them alone, or Cancel would have nothing to go back to.
int& TitleScreenManager::PreStep(Channel c) {
  switch (c) {
    case Channel::Master: return preMasterVolume;
    case Channel::BGM: return preBGMVolume;
    case Channel::SE: return preSEVolume;
    case Channel::Voice: break;
  }
  return preVoiceVolume;
}

// Gives the table's decibels for a step, holding the step inside the table: with 8 entries, step
// 10 reads entry 7 and step -1 reads entry 0.
float TitleScreenManager::StepDecibel(int step) {
  const int size = static_cast<int>(masterVolumeSetList.size());
  // Steps run from 0 to MaxVolumeStep, which takes one entry more than MaxVolumeStep. The flag
  // limits the error to one line, since this runs at each press.
  if (size < MaxVolumeStep + 1 && !volumeTableErrorLogged_) {
    volumeTableErrorLogged_ = true;
    engine::Debug::LogError("TitleScreenManager: the volume table has " + std::to_string(size) +
                            " entries, fewer than 11; steps are held within it");
  }
  // Must come before the clamp: an empty table would make its upper bound -1, below the lower one,
  // which std::clamp does not allow.
  if (size == 0) return 0.0f;
  return masterVolumeSetList[static_cast<size_t>(std::clamp(step, 0, size - 1))];
}

void TitleScreenManager::ShowVolume(Channel c) {
  // Indexed by the channel's numeric value, so the order must match the enum, as in Info. The text
  // shows the step number, not decibels.
  engine::TextMesh* texts[] = {masterVolumeText.get(), bgmVolumeText.get(), seVolumeText.get(), voiceVolumeText.get()};
  const std::string value = std::to_string(NowStep(c));
  TextUpdate(texts[static_cast<int>(c)], &value);
}

// Sets the value in the save data and on the mixer, each skipped if missing, but does not call
// Save. The callers do that, so ActionCancel can restore four channels with one write.
void TitleScreenManager::StoreVolume(Channel c, int step) {
  const float db = StepDecibel(step);
  if (SaveDataManager* save = GameInstance::SaveDataManager()) {
    switch (c) {
      case Channel::Master: save->SetMasterVolume(db); break;
      case Channel::BGM: save->SetBGMVolume(db); break;
      case Channel::SE: save->SetSEVolume(db); break;
      case Channel::Voice: save->SetVoiceVolume(db); break;
    }
  }
  if (audioMixer) audioMixer->SetFloat(Info(c).mixerParameter, db);
}

// Runs after StoreVolume, so the sample is requested with the new level already set. BGM plays
// nothing here.
void TitleScreenManager::PlayVolumeFeedback(Channel c) {
  if (c == Channel::Master || c == Channel::SE) {
    PlayInstance(IS_GameInstance_AC_Enum::SE_Room_OK2);
  } else if (c == Channel::Voice) {
    if (AudioManager* audio = GameInstance::AudioManager())
      audio->PlayVoice_3D(AudioContainerType::MasterScene, "VOD_TitleCall_Mirt", optionVoiceSource.get(), 0.5f);
  }
}

// The flag and the press time are set at every press, even one that leaves the step at the end of
// its range.
void TitleScreenManager::ChangeVolume(Channel c, int delta) {
  isAudioVomuleChange = true;
  clickTime = engine::Time::time();
  int& step = NowStep(c);
  const int size = static_cast<int>(masterVolumeSetList.size());
  // The top is the lower of MaxVolumeStep and the last table index. For an empty table that index
  // is -1, and max lifts it to 0.
  const int top = std::max(0, std::min(MaxVolumeStep, size - 1));
  // A step of -1, from a saved value the table lacks, becomes 0 with either button: up gives -1 +
  // 1, and down gives -2 held at 0.
  step = delta > 0 ? std::min(step + 1, top) : std::max(step - 1, 0);
  ShowVolume(c);
  StoreVolume(c, step);
  // Each press is saved at once, so closing the panel with OK has no volumes left to store.
  if (SaveDataManager* save = GameInstance::SaveDataManager()) save->Save();
  PlayVolumeFeedback(c);
}

// ---- the panel ----

void TitleScreenManager::ActionOption() {
  // A locked button gives neither sound nor action, while a press outside the Title state below
  // still sounds.
  if (IsLocked(optionBtn.get())) return;
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_OK);
  if (mState != TitleState::Title) return;
  ShowPanel(TitleState::Option);
  if (optionOKButton) optionOKButton->ChangeState(DialogButtonView::State::Open);
  if (optionCancelButton) optionCancelButton->ChangeState(DialogButtonView::State::Open);
  // Taken before any volume press in the panel, as the state Cancel returns to.
  for (Channel c : {Channel::Master, Channel::BGM, Channel::SE, Channel::Voice}) PreStep(c) = NowStep(c);
}

// Runs from ActionOk's delayed call, so the pointer manager is looked up at that moment rather
// than held over the delay.
void TitleScreenManager::SwitchHand() {
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) pointers->MasterSceneInit();
}

void TitleScreenManager::ActionOk() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_OK);
  // The tutorial shares this handler: OK there only closes its panel and applies no option.
  if (mState == TitleState::Tutorial) {
    ShowPanel(TitleState::Title);
    if (tutorialCancelButton) tutorialCancelButton->ChangeState(DialogButtonView::State::Wait);
    return;
  }
  if (mState != TitleState::Option) return;

  // The panel closes before the managers are checked, so it closes even when one is missing and
  // nothing can be applied. The pressed button gets Close and the other Wait; ActionCancel does
  // the reverse.
  ShowPanel(TitleState::Title);
  if (optionOKButton) optionOKButton->ChangeState(DialogButtonView::State::Close);
  if (optionCancelButton) optionCancelButton->ChangeState(DialogButtonView::State::Wait);
  SaveDataManager* save = GameInstance::SaveDataManager();
  LocalizeManager* localize = GameInstance::LocalizeManager();
  if (!save || !localize) return;
  // Must precede SetDifficulty, after which the two values would be equal. The note appears when
  // going from Normal to Hard, not when Hard was already saved.
  if (save->GetDifficulty() != mDifficulty && mDifficulty == SaveDataManager::Difficulty::Hard)
    if (SystemDialogManager* dialog = GameInstance::SystemDialogManager())
      dialog->ShowText(StringID::TITLE_MENU_OPTION_DIFFICULTY_HARD_ANNOTATION, false, nullptr, nullptr, false);
  save->SetDifficulty(mDifficulty);
  // Compared before the setters below overwrite the current languages. Picking English and then
  // Japanese again while Japanese is current counts as no change.
  const bool languageChanged = mTextLanguage != localize->CurrentTextLanguage() ||
                               mVoiceLanguage != localize->CurrentVoiceLanguage();
  localize->SetCurrentTextLanguage(mTextLanguage);
  localize->SetCurrentVoiceLanguage(mVoiceLanguage);
  if (InputManager* input = GameInstance::InputManager()) input->dominantHand = mDomainHand;
  save->SetDominantHand(mDomainHand);
  save->Save();
  // Scheduled before the language check, so a change of hand takes effect even when the scene is
  // not reloaded. The link ties the call to this component, whose pointer the lambda holds.
  engine::Tweens::DelayedCall(SwitchHandDelaySeconds, [this] { SwitchHand(); }, true)->SetLink(this);
  if (!languageChanged) return;
  engine::Debug::Log("言語設定を変更したのでタイトルシーンを再読み込み");
  // Requested after the new languages are set and before the scene load. The same scene type is
  // loaded whichever language was chosen.
  if (AudioManager* audio = GameInstance::AudioManager()) audio->LoadGameInstanceAudioContainer();
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
}

void TitleScreenManager::ActionCancel() {
  PlayInstance(IS_GameInstance_AC_Enum::SE_Room_Cancel);
  if (mState == TitleState::Tutorial) {
    ShowPanel(TitleState::Title);
    if (tutorialCancelButton) tutorialCancelButton->ChangeState(DialogButtonView::State::Wait);
    return;
  }
  if (mState != TitleState::Option) return;

  mState = TitleState::Title;
  ReadPendingChoicesFromSave();
  // Volumes can't be read back from the save, because each press has overwritten it; they come
  // from the opening steps. Opened at 7 and lowered three times, the save holds step 4, and this
  // puts step 7 back in the field, text, save and mixer.
  for (Channel c : {Channel::Master, Channel::BGM, Channel::SE, Channel::Voice}) {
    NowStep(c) = PreStep(c);
    ShowVolume(c);
    // A channel that opened at a saved value the table lacks (-1) keeps what it holds now.
    if (PreStep(c) >= 0) StoreVolume(c, PreStep(c));
  }
  if (SaveDataManager* save = GameInstance::SaveDataManager()) save->Save();
  ShowPanel(TitleState::Title);
  if (optionOKButton) optionOKButton->ChangeState(DialogButtonView::State::Wait);
  if (optionCancelButton) optionCancelButton->ChangeState(DialogButtonView::State::Close);
}
