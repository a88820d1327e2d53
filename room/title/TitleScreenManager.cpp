/*
 * Sets up the title scene and turns pointer events into actions. SceneInit() must run first: it
 * finds the dominant hand's pointer, which SceneStart() then needs to hook up its events.
 * SceneStart() fills dicAction, a table from object name to action, and applies the locks from the
 * save data. From then on a trigger press goes through OnTriggerDown() to the table, and the
 * action either switches the panel or asks GameManager to load a scene. mState records which panel
 * is up, and the button views themselves hold whether an entry is locked.
 */
#include "room/title/TitleScreenManager.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/ui/PressReport.h"
#include "engine/render/Camera.h"
#include "flight/rig/PlayerHandStateChanger.h"

ENGINE_REGISTER_COMPONENT(TitleScreenManager)

namespace {
// For plain objects. A Ref to a GameObject must be passed with get(), or the template below would
// be chosen and would ask the object for its own gameObject().
void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
// For references to components: the whole object that carries the component is switched, not just
// the component.
template <class C>
void SetShown(const engine::Ref<C>& c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
// Changes the colour and nothing else; whether the text can be pressed depends on its collider.
void Grey(const engine::Ref<engine::TextMesh>& text) {
  if (text) text->color = TitleScreenManager::GrayColor;
}
}  // namespace

// Rows are in the order of the buttons array in AddTitleActions(). The list is built on the first
// call and lives until the program ends, so the actions may keep pointers to its rows.
const std::vector<TitleScreenManager::TutorialEntry>& TitleScreenManager::TutorialList() {
  using M = ISMS_SceneType;
  using S = SC_SceneType;
  static const std::vector<TutorialEntry> list = {
      {BtnOpening, M::MS_Opning_ja_JP, S::None},
      {"PF_UI_Button_Tutorial01", M::MS_Tutorial_ja_JP, S::SC_Tutorial_00},
      {"PF_UI_Button_Tutorial02", M::MS_SinglePlayer_Gameplay_ja_JP, S::SC_Tutorial_00_GamePlay},
      {"PF_UI_Button_Tutorial03", M::MS_Tutorial_ja_JP, S::SC_Tutorial_01},
      {"PF_UI_Button_Tutorial04", M::MS_Tutorial_ja_JP, S::SC_Tutorial_02},
      {"PF_UI_Button_Tutorial05", M::MS_Tutorial_ja_JP, S::SC_Tutorial_03},
      {"PF_UI_Button_Tutorial06", M::MS_Tutorial_ja_JP, S::SC_Tutorial_04},
  };
  return list;
}

// ---- scene operations ----

engine::Task<> TitleScreenManager::SceneInit() {
  // Clears the mark that ActionTutorialEntry() set when the player left by the tutorial list.
  ReturnTitle = false;
  // Headless animators keep their parameters while hidden, so the title panel's start button
  // holds its state without further settings.
  if (engine::Camera* camera = engine::Camera::main()) camera->farClipPlane = FarClipPlane;
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) handUIRaycater = pointers->DominantHandRaycaster;
  if (UIRaycaster* pointer = handUIRaycater.get()) {
    auto* hands = engine::FindObjectOfType<PlayerHandStateChanger>(true);
    // The pointer's ray is built on the wand's tip. Without a tip the scene still starts, with a
    // warning in the log.
    if (hands && hands->PlayerHand_GripWand_TipTransform()) pointer->RayCreater(hands->PlayerHand_GripWand_TipTransform());
    else engine::Debug::LogWarning("TitleScreenManager: no wand tip for the pointer");
  }
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlayBGM(AudioContainerType::MasterScene, MS_OutGame_AC_Enum::BGM_Title, 0.2f, 0.0f);
  // Puts the player back at the origin, facing forward, wherever the last scene left the rig.
  if (GameManager* gm = GameInstance::GameManager())
    if (engine::GameObject* rig = gm->PlayerObject.get())
      rig->transform()->SetPositionAndRotation({0, 0, 0}, engine::Quaternion::identity());
  if (AudioManager* audio = GameInstance::AudioManager()) audioMixer = audio->qyxMixer;
  SetUpOptionValues();
  // Sets all three panels, so a panel left active in the scene is hidden before play starts.
  ShowPanel(TitleState::Title);
  if (objOption) optionVoiceSource = objOption->GetComponent<engine::AudioSource>();
  if (footerText) footerText->ForceMeshUpdate();
  co_return;
}

void TitleScreenManager::SceneStart() {
  // Starts from an empty table, so no action from an earlier start remains.
  dicAction.clear();
  AddTitleActions();
  AddOptionActions();
  ApplyLocks();
  UIRaycaster* pointer = handUIRaycater.get();
  // Returning here leaves the table filled and the locks applied, but no press can reach them.
  if (!pointer) {
    engine::Debug::LogWarning("TitleScreenManager: no dominant-hand pointer");
    return;
  }
  pointer->EnableUpdateRaycasting(true);
  // Limits the ray to the layers of the mask: 37 = 1 + 4 + 32, which are bits 0, 2 and 5.
  pointer->LayerMask = TitleLayerMask;
  pointer->AddOnTriggerDownEvent([this](engine::GameObject* hit) { OnTriggerDown(hit); }, this);
  pointer->AddOnRaycastEnterEvent([this](engine::GameObject* hit) { OnPointerEnter(hit); }, this);
  pointer->AddOnRaycastExitEvent([this](engine::GameObject* hit) { OnPointerExit(hit); }, this);
}

// The keys are object names, so objects that share a name share an action, and renaming an object
// in the scene cuts it off from its entry.
void TitleScreenManager::AddTitleActions() {
  dicAction[Node_BtnStart] = [this] { ActionGameStart(); };
  dicAction[BtnAvatar] = [this] { ActionAvatar(); };
  dicAction[BtnOption] = [this] { ActionOption(); };
  dicAction[BtnTutorial] = [this] { ActionTutorial(); };
  dicAction[BtnOk] = [this] { ActionOk(); };
  dicAction[BtnCancel] = [this] { ActionCancel(); };
  // Paired by index with TutorialList(): a row added there needs its button at the same place
  // here, or the loop reads past the end. Index 2, for example, joins "PF_UI_Button_Tutorial02" to
  // tutorial02Btn.
  const engine::Ref<ButtonView>* buttons[] = {&openingBtn,    &tutorial01Btn, &tutorial02Btn, &tutorial03Btn,
                                              &tutorial04Btn, &tutorial05Btn, &tutorial06Btn};
  const auto& list = TutorialList();
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::Ref<ButtonView>* button = buttons[i];
    const TutorialEntry* entry = &list[i];
    // Captures the pointers by value. They lead to a member of this component and to a row of the
    // static list, so they stay valid after the local array is gone. The button itself is looked
    // up at the press.
    dicAction[entry->objectName] = [this, entry, button] { ActionTutorialEntry(*entry, button->get()); };
  }
}

// Works in one direction: it locks, greys and hides, but does not undo any of these. It therefore
// counts on the scene starting with its entries open.
void TitleScreenManager::ApplyLocks() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return;
  if (!save->IsExistAvatarData() && avatarBtn) avatarBtn->Lock();
  if (save->IsDifficultyConfigOpen()) {
    SetShown(stmDifficultyComment, false);
  } else {
    // Grey text alone would still take presses. Hiding the collider objects below keeps the
    // pointer from hitting them, so their names do not reach OnTriggerDown().
    Grey(stmDifficulty);
    Grey(stmNormal);
    Grey(stmHard);
    SetShown(colliderNormal, false);
    SetShown(colliderHard, false);
  }
  if (save->IsFirstTutorialClear()) {
    // The comment beside the hand setting goes away once the setting can be used.
    SetShown(stmHandComment, false);
  } else {
    Grey(stmHand);
    Grey(stmLeftHand);
    Grey(stmRightHand);
    SetShown(colliderLeftHand, false);
    SetShown(colliderRightHand, false);
    // Locking tutorialBtn closes the way to the whole list, as ActionTutorial() returns early for
    // a locked button.
    for (auto* b : {&tutorialBtn, &openingBtn, &tutorial01Btn})
      if (*b) (*b)->Lock();
  }
  // Stages count from 1 and the array from 0, so stage 1 decides tutorial03Btn and stage 4 decides
  // tutorial06Btn. One clear is enough: a count of 0 for stage 3 locks tutorial05Btn, and a count
  // of 1 leaves it open.
  const engine::Ref<ButtonView>* byStage[] = {&tutorial03Btn, &tutorial04Btn, &tutorial05Btn, &tutorial06Btn};
  for (int stage = 1; stage <= 4; ++stage)
    if (save->CheckStageClearCount(stage) <= 0 && *byStage[stage - 1]) (*byStage[stage - 1])->Lock();
}

// Sets mState and the three panels together so that they cannot disagree; change panels through
// here.
void TitleScreenManager::ShowPanel(TitleState state) {
  mState = state;
  SetShown(objTitle.get(), state == TitleState::Title);
  SetShown(objOption.get(), state == TitleState::Option);
  SetShown(objTutorial.get(), state == TitleState::Tutorial);
}

// UnSelect is read as locked. A missing button counts as open, so an entry without a view still
// works.
bool TitleScreenManager::IsLocked(const ButtonView* button) const {
  return button && button->CurrentState() == ButtonView::State::UnSelect;
}

void TitleScreenManager::PlayInstanceSE(int clip) {
  if (AudioManager* audio = GameInstance::AudioManager()) audio->PlaySE_2D(AudioContainerType::GameInstance, clip, 0.5f);
}

// ---- title actions ----

void TitleScreenManager::ActionGameStart() {
  // Played before the checks below, so the press is heard even if no scene can be loaded.
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_OutGame_AC_Enum::SE_TitleButton, 0.5f);
  SaveDataManager* save = GameInstance::SaveDataManager();
  GameManager* gm = GameInstance::GameManager();
  if (!save || !gm) return;
  // The avatar is checked first. Without one the player goes to avatar selection, whatever the
  // tutorial progress. With one, a cleared first tutorial leads to the room, and otherwise the
  // opening plays.
  if (!save->IsExistAvatarData())
    gm->MasterSceneLoad(ISMS_SceneType::MS_AvatarSelect_ja_JP, SC_SceneType::None, true);
  else if (save->IsFirstTutorialClear())
    gm->MyRoomSceneLoad(true);
  else
    gm->MasterSceneLoad(ISMS_SceneType::MS_Opning_ja_JP, SC_SceneType::None, true);
}

void TitleScreenManager::ActionAvatar() {
  // A locked press ends before the sound, so it gives no sign of success.
  if (IsLocked(avatarBtn.get())) return;
  PlayInstanceSE(static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_OK));
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_AvatarSelect_ja_JP, SC_SceneType::None, true);
}

void TitleScreenManager::ActionTutorial() {
  if (IsLocked(tutorialBtn.get())) return;
  PlayInstanceSE(static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_OK));
  // The tutorial list opens from the title panel alone. In another state the sound has already
  // played, but the panel stays.
  if (mState != TitleState::Title) return;
  ShowPanel(TitleState::Tutorial);
  if (tutorialCancelButton) tutorialCancelButton->ChangeState(DialogButtonView::State::Open);
}

void TitleScreenManager::ActionTutorialEntry(const TutorialEntry& entry, ButtonView* button) {
  if (IsLocked(button)) return;
  // Set before the load is requested and left true while the scene changes; the next SceneInit()
  // resets it.
  ReturnTitle = true;
  PlayInstanceSE(static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_OK));
  if (GameManager* gm = GameInstance::GameManager()) gm->MasterSceneLoad(entry.master, entry.child, true);
}

// ---- pointer routing ----

void TitleScreenManager::OnTriggerDown(engine::GameObject* hit) {
  if (!hit) return;
  // Looked up before the volume guard so that the guard can tell a dropped button press from a
  // press on something without an action.
  auto it = dicAction.find(hit->name());
  if (isAudioVomuleChange) {
    // For 0.2 seconds after a volume step all presses are dropped, not just those on the volume
    // buttons. With clickTime at 10.0, a press at 10.15 is dropped and one at 10.3 goes through.
    if (engine::Time::time() - clickTime <= VolumePressGuardSeconds) {
      // Presses on objects without an action would have done nothing anyway, so they are not
      // reported.
      if (it != dicAction.end()) engine::presses::Ignored("a volume step was just pressed");
      return;
    }
    // The guard has run out. The flag is cleared and this same press carries on to its action.
    isAudioVomuleChange = false;
  }
  if (it == dicAction.end()) return;
  // The action may load a scene; run a copy so that clearing the table cannot end it early.
  auto action = it->second;
  action();
}

// Only the start button reacts to hovering here. The animator reads the state as an integer, so
// the enum's values must match the numbers its transitions use.
void TitleScreenManager::OnPointerEnter(engine::GameObject* hit) {
  if (!hit || hit->name() != Node_BtnStart) return;
  if (animatorStartBtn) animatorStartBtn->SetInteger(HashState, static_cast<int>(StartButtonState::Select));
  PlayInstanceSE(static_cast<int>(IS_GameInstance_AC_Enum::SE_Room_Hover));
}

// Undoes the Select state when the ray leaves the button, without a sound.
void TitleScreenManager::OnPointerExit(engine::GameObject* hit) {
  if (!hit || hit->name() != Node_BtnStart) return;
  if (animatorStartBtn) animatorStartBtn->SetInteger(HashState, static_cast<int>(StartButtonState::Normal));
}

void TitleScreenManager::Fields(engine::Archive& ar) {
  // The base class's fields go first, then the scene references and the volume table. Run-time
  // state such as mState, dicAction and the pointer is left out, as SceneInit() and SceneStart()
  // set it again.
  BaseTitleScreenManager::Fields(ar);
  ar("objTitle", objTitle);
  ar("objOption", objOption);
  ar("objTutorial", objTutorial);
  ar("optionOKButton", optionOKButton);
  ar("optionCancelButton", optionCancelButton);
  ar("tutorialCancelButton", tutorialCancelButton);
  ar("avatarBtn", avatarBtn);
  ar("optionBtn", optionBtn);
  ar("tutorialBtn", tutorialBtn);
  ar("openingBtn", openingBtn);
  ar("tutorial01Btn", tutorial01Btn);
  ar("tutorial02Btn", tutorial02Btn);
  ar("tutorial03Btn", tutorial03Btn);
  ar("tutorial04Btn", tutorial04Btn);
  ar("tutorial05Btn", tutorial05Btn);
  ar("tutorial06Btn", tutorial06Btn);
  ar("animatorStartBtn", animatorStartBtn);
  ar("footerText", footerText);
  ar("masterVolumeSetList", masterVolumeSetList);
  ar("srNormalCheckMark", srNormalCheckMark);
  ar("srHardCheckMark", srHardCheckMark);
  ar("srLanguageJp", srLanguageJp);
  ar("srLanguageEn", srLanguageEn);
  ar("srVoiceLanguageJp", srVoiceLanguageJp);
  ar("srVoiceLanguageEn", srVoiceLanguageEn);
  ar("srRightHandCheckMark", srRightHandCheckMark);
  ar("srLeftHandCheckMark", srLeftHandCheckMark);
  ar("masterVolumeText", masterVolumeText);
  ar("bgmVolumeText", bgmVolumeText);
  ar("seVolumeText", seVolumeText);
  ar("voiceVolumeText", voiceVolumeText);
  ar("stmDifficulty", stmDifficulty);
  ar("stmNormal", stmNormal);
  ar("stmHard", stmHard);
  ar("colliderNormal", colliderNormal);
  ar("colliderHard", colliderHard);
  ar("stmDifficultyComment", stmDifficultyComment);
  ar("stmHand", stmHand);
  ar("stmLeftHand", stmLeftHand);
  ar("stmRightHand", stmRightHand);
  ar("colliderLeftHand", colliderLeftHand);
  ar("colliderRightHand", colliderRightHand);
  ar("stmHandComment", stmHandComment);
}
