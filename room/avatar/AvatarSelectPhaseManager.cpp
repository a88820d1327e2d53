/*
 * Runs avatar creation as a state machine driven by the pointer. OnTriggerDown looks up the
 * pressed object's parent name in dicAction; NextPhase and PreviousPhase choose the move, and
 * EnterPhase swaps the phase roots and starts the new phase's component. The phases write their
 * picks back here (bodyID, hairID, skinColorID and the hair colour bytes), and isNowPhaseSelected
 * decides whether Next may go on. ConfirmAvatar packs the picks into six bytes, stores them and
 * loads the next scene. Init has to run first, since it fills dicAction and hooks up the pointer.
 */
#include "room/avatar/AvatarSelectPhaseManager.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_AvatarSelect_AC_Enum.h"
#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "flight/rig/PlayerHandStateChanger.h"

ENGINE_REGISTER_COMPONENT(AvatarSelectPhaseManager)

using Phase = AvatarSelectPhaseManager::SELECT_AVATAR_PHASE;

void AvatarSelectPhaseManager::PlaySE(int clip) {
  if (AudioManager* audio = GameInstance::AudioManager()) audio->PlaySE_2D(AudioContainerType::MasterScene, clip, 0.5f);
}

void AvatarSelectPhaseManager::Init() {
  dicAction[NextButtonName] = [this] { NextPhase(); };
  dicAction[BackButtonName] = [this] { PreviousPhase(); };
  dicAction[OriginalButtonName] = [this] { SelectOriginalAvatar(); };

  UIRaycastManager* pointers = GameInstance::UIRaycastManager();
  handUIRaycater = pointers ? pointers->DominantHandRaycaster : engine::Ref<UIRaycaster>{};
  if (UIRaycaster* pointer = handUIRaycater.get()) {
    auto* hands = engine::FindObjectOfType<PlayerHandStateChanger>(true);
    if (hands && hands->PlayerHand_GripWand_TipTransform()) pointer->RayCreater(hands->PlayerHand_GripWand_TipTransform());
    else engine::Debug::LogWarning("AvatarSelectPhaseManager: no wand tip for the pointer");
    pointer->EnableUpdateRaycasting(true);
    pointer->LayerMask = LayerMask;
  }
  if (backerOriginalAvatar) backerOriginalAvatar->SetActive(false);
  if (UIRaycaster* pointer = handUIRaycater.get())
    pointer->AddOnTriggerDownEvent([this](engine::GameObject* hit) { OnTriggerDown(hit); }, this);

  HideAllSelectPhaseObject();
  SelectBodyPhase();
  UpdatePhaseText(StringID::AVATAR_EXPLANATION_BODY);
  if (buttonView_Next) buttonView_Next->ChangeState(ButtonView::State::UnSelect);
  // Runs after the body phase has opened: nothing is picked yet, so Next stays closed until a
  // pick.
  ChangeButtonState(false);
  if (backerOriginalAvatarButton) backerOriginalAvatarButton->SetActive(true);
}

// A press on nothing, on an object without a parent or on a parent with an unlisted name does
// nothing. The parent's name counts, not that of the object hit, so renaming a button in the scene
// breaks its entry.
void AvatarSelectPhaseManager::OnTriggerDown(engine::GameObject* hit) {
  if (!hit) return;
  engine::Transform* parent = hit->transform()->parent();
  if (!parent) return;
  auto it = dicAction.find(parent->gameObject()->name());
  if (it == dicAction.end()) return;
  // Copied out, so the running action stays alive even if it changes dicAction.
  auto action = it->second;
  action();
}

// ---- phases ----

void AvatarSelectPhaseManager::EnterPhase(Phase phase) {
  // The old roots go off before the new one comes on, and nowSelectionPhase is set before
  // InitEachPhase, which finds the phase component by it.
  HideAllSelectPhaseObject();
  SetSelectCircleToPosition(nullptr);
  // Colours are reset only for body and hair, before the colour step; resetting for CONFIRMATION
  // would wipe the look the player just made.
  if (phase == Phase::SELECT_BODY || phase == Phase::SELECT_HAIR) SetSkinAndHairColorDefault();
  nowSelectionPhase = phase;
  // The phase's enum number is the index, so phaseRootObjectArray must follow the enum's order.
  const int index = static_cast<int>(phase);
  if (index >= 0 && index < static_cast<int>(phaseRootObjectArray.size()) && phaseRootObjectArray[static_cast<size_t>(index)])
    phaseRootObjectArray[static_cast<size_t>(index)]->SetActive(true);
  InitEachPhase();
  // Comes after InitEachPhase, so that the old phase is disposed of before the models move to the
  // preview point.
  if (phase == Phase::CONFIRMATION) SetBodyModelToPreviewPosition();
  if (phase == Phase::CONFIRMATION_ORIGINAL && backerOriginalAvatar) backerOriginalAvatar->SetActive(true);
}

// Ends the old phase before starting the new one. The reference is emptied in between, so if the
// new root or component is missing the old phase is not disposed of twice.
void AvatarSelectPhaseManager::InitEachPhase() {
  if (BaseAvatarSelectPhaseManager* current = nowPhaseAvatarSelectManager.get()) current->PhaseDispose();
  nowPhaseAvatarSelectManager = {};
  const int index = static_cast<int>(nowSelectionPhase);
  engine::GameObject* root = index >= 0 && index < static_cast<int>(phaseRootObjectArray.size())
                                 ? phaseRootObjectArray[static_cast<size_t>(index)].get()
                                 : nullptr;
  BaseAvatarSelectPhaseManager* next = root ? root->GetComponent<BaseAvatarSelectPhaseManager>() : nullptr;
  if (!next) {
    engine::Debug::LogError(std::string("AvatarSelectPhaseManager: no phase component for ") +
                            std::string(engine::EnumName(nowSelectionPhase)));
    return;
  }
  nowPhaseAvatarSelectManager = next;
  next->PhaseInit();
}

void AvatarSelectPhaseManager::HideAllSelectPhaseObject() {
  for (auto& root : phaseRootObjectArray)
    if (root) root->SetActive(false);
}

// On CONFIRMATION_ORIGINAL a press confirms; with the special avatar flagged it opens that
// confirmation from whatever phase is current; otherwise it goes one step on, if something is
// picked.
void AvatarSelectPhaseManager::NextPhase() {
  if (nowSelectionPhase == Phase::CONFIRMATION_ORIGINAL) {
    ConfirmAvatar();
  } else if (isSelectOriginalAvatar) {
    OriginalAvatarConfirmation();
    UpdatePhaseText(StringID::AVATAR_EXPLANATION_BACKER_ORIGINAL);
    isNowPhaseSelected = true;
  }
  if (!isNowPhaseSelected) return;
  PlaySE(static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_OK));
  // nowSelectionPhase is read after the branch above may have changed it; CONFIRMATION_ORIGINAL
  // has no case, so the ordinary steps are skipped.
  switch (nowSelectionPhase) {
    case Phase::SELECT_BODY:
      SelectHairPhase();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_HAIR);
      // Cleared after the move, so the body pick does not count as a hair pick.
      isNowPhaseSelected = false;
      break;
    case Phase::SELECT_HAIR:
      SelectColorPhase();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_COLOR);
      // The colour step opens with MEDIUM already set, so Next works at once.
      isNowPhaseSelected = true;
      break;
    case Phase::SELECT_COLOR:
      AvatarConfirmation();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_CONFIRM);
      isNowPhaseSelected = true;
      break;
    case Phase::CONFIRMATION:
      ConfirmAvatar();
      break;
    default:
      break;
  }
  ChangeButtonState(isNowPhaseSelected);
}

void AvatarSelectPhaseManager::PreviousPhase() {
  PlaySE(static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_Cancel));
  switch (nowSelectionPhase) {
    case Phase::SELECT_BODY:
      ReturnToTitle();
      break;
    case Phase::SELECT_HAIR:
      SelectBodyPhase();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_BODY);
      isNowPhaseSelected = false;
      break;
    case Phase::SELECT_COLOR:
      SelectHairPhase();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_HAIR);
      isNowPhaseSelected = false;
      break;
    case Phase::CONFIRMATION:
      SelectColorPhase();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_COLOR);
      isNowPhaseSelected = true;
      break;
    case Phase::CONFIRMATION_ORIGINAL:
      if (backerOriginalAvatar) backerOriginalAvatar->SetActive(false);
      // Must be cleared: left true, the next press of Next would open the special confirmation
      // again instead of the hair phase.
      isSelectOriginalAvatar = false;
      SelectBodyPhase();
      UpdatePhaseText(StringID::AVATAR_EXPLANATION_BODY);
      isNowPhaseSelected = false;
      break;
    default:
      break;
  }
  ChangeButtonState(isNowPhaseSelected);
}

void AvatarSelectPhaseManager::SelectOriginalAvatar() {
  // Set first, because NextPhase reads it; no body pick is needed.
  isSelectOriginalAvatar = true;
  NextPhase();
}

void AvatarSelectPhaseManager::ConfirmAvatar() {
  PlaySE(static_cast<int>(MS_AvatarSelect_AC_Enum::SE_Room_OK));
  SaveDataManager* save = GameInstance::SaveDataManager();
  GameManager* gm = GameInstance::GameManager();
  if (!save || !gm) return;
  // Asked before the store, so it tells whether an avatar was there earlier: yes returns to the
  // title, no goes on to MS_Opning_ja_JP.
  const bool existed = save->IsExistAvatarData();
  save->SetAvatarSelectData(GetAvatarSelectData());
  gm->MasterSceneLoad(existed ? ISMS_SceneType::MS_TitleScreen_ja_JP : ISMS_SceneType::MS_Opning_ja_JP,
                      SC_SceneType::None, true);
}

void AvatarSelectPhaseManager::ReturnToTitle() {
  // A skin pick already recoloured the player's hands; leaving without storing puts the
  // saved skin back on them.
  if (auto* hands = engine::FindObjectOfType<PlayerHandStateChanger>(true)) hands->SkinColorChange(true, 0);
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
}

// ---- views ----

void AvatarSelectPhaseManager::UpdatePhaseText(StringID id) {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  if (STM_PhaseText && localize) STM_PhaseText->SetText(localize->GetText(id));
}

void AvatarSelectPhaseManager::SetButtonLanguage(StringID id) {
  LocalizeManager* localize = GameInstance::LocalizeManager();
  if (!buttonView_Next || !localize) return;
  if (engine::TextMesh* label = buttonView_Next->LabelText()) label->SetText(localize->GetText(id));
}

void AvatarSelectPhaseManager::ChangeButtonState(bool isCanNext) {
  // Cancel is kept open in both states, because going back needs no pick.
  if (animator_CANCEL) animator_CANCEL->SetBool("isOpen", true);
  if (buttonView_Next) buttonView_Next->ChangeState(isCanNext ? ButtonView::State::Normal : ButtonView::State::UnSelect);
  if (animator_NEXT) animator_NEXT->SetInteger("State", isCanNext ? 0 : 2);
}

void AvatarSelectPhaseManager::SelectedNowPhaseAvatar() {
  isNowPhaseSelected = true;
  ChangeButtonState(true);
}

void AvatarSelectPhaseManager::SetSelectCircleToPosition(engine::GameObject* target) {
  engine::Transform* circle = selectEffectTr.get();
  if (!circle) return;
  if (target) {
    const engine::Vector3 p = target->transform()->position();
    // The circle lies at height 0 below the target: a target at (1, 1.5, 3) gives (1, 0, 3).
    circle->SetPosition({p.x, 0, p.z});
    circle->gameObject()->SetActive(true);
  } else {
    circle->SetParent(transform());
    circle->gameObject()->SetActive(false);
  }
}

void AvatarSelectPhaseManager::SetSelectCircleToPosition(engine::Vector3 position, engine::Vector3) {
  engine::Transform* circle = selectEffectTr.get();
  if (!circle) return;
  circle->SetPosition(position);
  circle->gameObject()->SetActive(true);
}

// Touches the models only: skinColorID and the hair colour bytes keep their values until a phase
// writes them.
void AvatarSelectPhaseManager::SetSkinAndHairColorDefault() {
  for (auto& body : avatarBodyArray)
    if (body) body->ChangeSkinColor(AvatarBodyManager::SKIN_COLOR::MEDIUM);
  for (auto& hair : avatarHairArray)
    if (hair) {
      hair->ChangeSkinColor(AvatarBodyManager::SKIN_COLOR::MEDIUM);
      hair->ChangeHairColor(engine::Color::white());
    }
}

void AvatarSelectPhaseManager::SetBodyModelToPreviewPosition() {
  AvatarBodyManager* body = GetBodyManager(bodyID);
  AvatarHairManager* hair = GetHairManager(hairID);
  engine::Transform* point = AvatarPreviewPointTr.get();
  if (!body || !hair || !point) return;
  body->SetParentAndLocalPosition(point, engine::Vector3{});
  body->gameObject()->SetActive(true);
  hair->SetParentAndLocalPosition(point, HeadOffset(bodyID));
}

void AvatarSelectPhaseManager::AllBodyReturnPosition() {
  for (auto& body : avatarBodyArray)
    if (body) {
      body->SetParentAndLocalPosition(transform(), engine::Vector3{});
      body->gameObject()->SetActive(false);
    }
}

std::vector<std::uint8_t> AvatarSelectPhaseManager::GetAvatarSelectData() const {
  std::uint8_t skin = static_cast<std::uint8_t>(skinColorID & 0xff);
  // A negative skin means no pick: the saved skin is kept, or 0 when none is saved. Masking alone
  // would turn -1 into 255.
  if (skinColorID < 0) {
    SaveDataManager* save = GameInstance::SaveDataManager();
    auto saved = save ? save->GetAvatarSelectData() : std::vector<std::uint8_t>{};
    skin = saved.size() > 2 ? saved[2] : 0;
  }
  // Body 1, hair 2, MEDIUM and white hair give {1, 2, 1, 255, 255, 255}; the special avatar gives
  // {99, 99, 99, 0, 0, 0}.
  return {static_cast<std::uint8_t>(bodyID & 0xff), static_cast<std::uint8_t>(hairID & 0xff), skin,
          hairColorValur_R, hairColorValur_G, hairColorValur_B};
}

namespace {
// 0.5 gives 127.5 and so 127; 1 gives 255, and 1.2 is held to 255 too.
std::uint8_t ColourByte(float channel) {
  // Truncated toward zero, as the record stores it; a channel outside 0 to 1 is held to it.
  return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
}
}  // namespace

void AvatarSelectPhaseManager::SetHairColorValue(engine::Color color) {
  hairColorValur_R = ColourByte(color.r);
  hairColorValur_G = ColourByte(color.g);
  hairColorValur_B = ColourByte(color.b);
}

// Null for an id outside the list or an empty entry, so callers must test it.
AvatarBodyManager* AvatarSelectPhaseManager::GetBodyManager(int id) const {
  return id >= 0 && id < static_cast<int>(avatarBodyArray.size()) ? avatarBodyArray[static_cast<size_t>(id)].get()
                                                                   : nullptr;
}

AvatarHairManager* AvatarSelectPhaseManager::GetHairManager(int id) const {
  return id >= 0 && id < static_cast<int>(avatarHairArray.size()) ? avatarHairArray[static_cast<size_t>(id)].get()
                                                                   : nullptr;
}

engine::Vector3 AvatarSelectPhaseManager::HeadOffset(int id) const {
  // An unknown id gives a zero offset, which puts the hair at the body's own origin.
  return id >= 0 && id < static_cast<int>(headPositionOffsetArray.size()) ? headPositionOffsetArray[static_cast<size_t>(id)]
                                                                          : engine::Vector3{};
}

void AvatarSelectPhaseManager::Fields(engine::Archive& ar) {
  // The picks and headPositionOffsetArray are not stored here, so loading leaves them as they
  // were.
  ar("phaseRootObjectArray", phaseRootObjectArray);
  ar("buttonView_Next", buttonView_Next);
  ar("animator_NEXT", animator_NEXT);
  ar("animator_CANCEL", animator_CANCEL);
  ar("STM_PhaseText", STM_PhaseText);
  ar("selectEffectTr", selectEffectTr);
  ar("avatarBodyArray", avatarBodyArray);
  ar("avatarHairArray", avatarHairArray);
  ar("AvatarPreviewPointTr", AvatarPreviewPointTr);
  ar("backerOriginalAvatar", backerOriginalAvatar);
  ar("backerOriginalAvatarButton", backerOriginalAvatarButton);
}
