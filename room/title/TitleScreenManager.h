#pragma once
// The title screen: three panels (the title menu, the options, the tutorial list), every
// trigger press routed by the name of the object the wand's pointer hits, entries locked by
// the player's progress, and the way into the game, avatar creation, the opening and the
// tutorials. The options live here too (TitleScreenManagerOptions.cpp): difficulty,
// languages and hand wait for OK; volumes apply and save at each press.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/dialog/DialogButtonView.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/BaseTitleScreenManager.h"
#include "core/state/InputManager.h"
#include "core/types/SceneTypes.h"
#include "core/ui/ButtonView.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Enum.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#define TITLE_STATE_MEMBERS(X) X(Title, 0) X(Option, 1) X(Tutorial, 2)
#define TITLE_START_BUTTON_STATE_MEMBERS(X) X(Normal, 0) X(Select, 1)

class TitleScreenManager : public BaseTitleScreenManager {
 public:
  ENGINE_ENUM_IN_CLASS(TitleState, int, TITLE_STATE_MEMBERS)
  ENGINE_ENUM_IN_CLASS(StartButtonState, int, TITLE_START_BUTTON_STATE_MEMBERS)

  static constexpr const char* HashState = "State";
  static constexpr engine::Color GrayColor{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f};
  static constexpr int TitleLayerMask = 37;  // layers 0, 2 and 5
  static constexpr float FarClipPlane = 5000.0f;
  static constexpr float VolumePressGuardSeconds = 0.2f;
  static constexpr float SwitchHandDelaySeconds = 0.25f;
  static constexpr int MaxVolumeStep = 10;

  // Object names of the action table.
  static constexpr const char* Node_BtnStart = "Node_BtnStart";
  static constexpr const char* BtnAvatar = "PF_UI_Button_Avatar";
  static constexpr const char* BtnOption = "PF_UI_Button_Option";
  static constexpr const char* BtnTutorial = "PF_UI_Button_Tutorial";
  static constexpr const char* BtnOk = "PF_UI_DialogBtn_OK_Collider";
  static constexpr const char* BtnCancel = "PF_UI_DialogBtn_Cancel_Collider";
  static constexpr const char* BtnOpening = "PF_UI_Button_Opening";
  static constexpr const char* Node_Normal = "Node_Normal";
  static constexpr const char* Node_Hard = "Node_Hard";
  static constexpr const char* Node_Japanese = "Node_Japanese";
  static constexpr const char* Node_English = "Node_English";
  static constexpr const char* Node_JapaneseVoice = "Node_JapaneseVoice";
  static constexpr const char* Node_EnglishVoice = "Node_EnglishVoice";
  static constexpr const char* Node_RightHand = "Node_RightHand";
  static constexpr const char* Node_LeftHand = "Node_LeftHand";

  // One volume channel of the options: its cursors' object names, its saved value and its
  // mixer parameter.
  enum class Channel { Master = 0, BGM = 1, SE = 2, Voice = 3 };
  struct ChannelInfo {
    const char* upObject;
    const char* downObject;
    const char* mixerParameter;
  };
  static const ChannelInfo& Info(Channel c);

  // One row of the tutorial list.
  struct TutorialEntry {
    const char* objectName;
    ISMS_SceneType master;
    SC_SceneType child;
  };
  static const std::vector<TutorialEntry>& TutorialList();

  // ---- designers' data ----
  engine::Ref<engine::GameObject> objTitle, objOption, objTutorial;
  engine::Ref<DialogButtonView> optionOKButton, optionCancelButton, tutorialCancelButton;
  engine::Ref<ButtonView> avatarBtn, optionBtn, tutorialBtn, openingBtn;
  engine::Ref<ButtonView> tutorial01Btn, tutorial02Btn, tutorial03Btn, tutorial04Btn, tutorial05Btn, tutorial06Btn;
  engine::Ref<engine::Animator> animatorStartBtn;
  engine::Ref<engine::TextMesh> footerText;
  // The volume table in decibels: step n is entry n.
  std::vector<float> masterVolumeSetList;
  engine::Ref<engine::SpriteRenderer> srNormalCheckMark, srHardCheckMark, srLanguageJp, srLanguageEn,
      srVoiceLanguageJp, srVoiceLanguageEn, srRightHandCheckMark, srLeftHandCheckMark;
  engine::Ref<engine::TextMesh> masterVolumeText, bgmVolumeText, seVolumeText, voiceVolumeText;
  engine::Ref<engine::TextMesh> stmDifficulty, stmNormal, stmHard, stmDifficultyComment;
  engine::Ref<engine::TextMesh> stmHand, stmLeftHand, stmRightHand, stmHandComment;
  engine::Ref<engine::Collider> colliderNormal, colliderHard, colliderLeftHand, colliderRightHand;

  // ---- run-time state ----
  TitleState mState = TitleState::Title;
  std::map<std::string, std::function<void()>> dicAction;
  engine::Ref<UIRaycaster> handUIRaycater;
  std::shared_ptr<engine::AudioMixer> audioMixer;
  engine::Ref<engine::AudioSource> optionVoiceSource;

  SaveDataManager::Difficulty mDifficulty = SaveDataManager::Difficulty::Normal;
  int mTextLanguage = 22;
  int mVoiceLanguage = 22;
  InputManager::DominantHand mDomainHand = InputManager::DominantHand::Right;
  int nowMasterVolume = 0, nowBGMVolume = 0, nowSEVolume = 0, nowVoiceVolume = 0;
  int preMasterVolume = 0, preBGMVolume = 0, preSEVolume = 0, preVoiceVolume = 0;
  bool isAudioVomuleChange = false;
  float clickTime = 0;

  // ---- scene operations ----
  engine::Task<> SceneInit() override;
  void SceneStart() override;
  void Dispose() override {}

  // ---- title actions ----
  void ActionGameStart();
  void ActionAvatar();
  void ActionOption();
  void ActionTutorial();
  void ActionOk();
  void ActionCancel();
  void ActionTutorialEntry(const TutorialEntry& entry, ButtonView* button);

  // ---- pointer routing ----
  void OnTriggerDown(engine::GameObject* hit);
  void OnPointerEnter(engine::GameObject* hit);
  void OnPointerExit(engine::GameObject* hit);

  // ---- options ----
  void ActionDifficultyNormal();
  void ActionDifficultyHard();
  void ActionLangJa();
  void ActionLangEn();
  void ActionVoiceJa();
  void ActionVoiceEn();
  void ActionRightHand();
  void ActionLeftHand();
  void SetMasterVolumeUp() { ChangeVolume(Channel::Master, +1); }
  void SetMasterVolumeDown() { ChangeVolume(Channel::Master, -1); }
  void SetBGMVolumeUp() { ChangeVolume(Channel::BGM, +1); }
  void SetBGMVolumeDown() { ChangeVolume(Channel::BGM, -1); }
  void SetSEVolumeUp() { ChangeVolume(Channel::SE, +1); }
  void SetSEVolumeDown() { ChangeVolume(Channel::SE, -1); }
  void SetVoiceVolumeUp() { ChangeVolume(Channel::Voice, +1); }
  void SetVoiceVolumeDown() { ChangeVolume(Channel::Voice, -1); }
  void SwitchHand();
  // The first step of the table whose value is exactly `vol`, or -1.
  int dbChange(float vol) const;
  static void TextUpdate(engine::TextMesh* text, const std::string* value);

  void RefreshDifficulty();
  void RefreshTextLanguage();
  void RefreshVoiceLanguage();
  void RefreshDomainHand();

  int& NowStep(Channel c);
  int& PreStep(Channel c);
  // The table's value of a step, with the step clamped to the table (an error logged once).
  float StepDecibel(int step);

  void Fields(engine::Archive& ar) override;

 private:
  void AddTitleActions();
  void AddOptionActions();
  void ApplyLocks();
  void ShowPanel(TitleState state);
  void SetUpOptionValues();
  void ReadPendingChoicesFromSave();
  void ChangeVolume(Channel c, int delta);
  void StoreVolume(Channel c, int step);
  void ShowVolume(Channel c);
  void PlayVolumeFeedback(Channel c);
  bool IsLocked(const ButtonView* button) const;
  void PlayInstanceSE(int clip);
  bool volumeTableErrorLogged_ = false;
};

ENGINE_ENUM_TABLE(TitleScreenManager::TitleState, TITLE_STATE_MEMBERS)
ENGINE_ENUM_TABLE(TitleScreenManager::StartButtonState, TITLE_START_BUTTON_STATE_MEMBERS)
