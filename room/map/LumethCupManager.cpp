/*
 * Runs the cup panel on the map: it decides from saved progress whether the cup is open, shows the
 * partner icons, and starts a race with the chosen partner. Init builds the icons and hooks the
 * hand pointer's events, which then drive everything else. mStateUI says what a trigger press
 * means, while SetState sets what is seen, so handlers that change mode update both. Hovering an
 * icon stores selectedPartnerId, and the press that follows saves it and loads the race. The
 * decoration and the spinning cup each have one tween, stopped before it is replaced.
 */
#include "room/map/LumethCupManager.h"

#include <cmath>
#include <string>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataTypes.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "race/scene/SingleRaceSceneManager.h"
#include "room/map/SelectMapSceneManager.h"

using engine::GameObject;
using IconState = LumethCupIconObject::State;

namespace {
// Update calls counted from the start of the selection until the icons flash.
constexpr int kFlashFrames = 30;

void PlaySE(MS_OutGame_AC_Enum clip) {
  if (AudioManager* am = GameInstance::AudioManager())
    am->PlaySE_2D(AudioContainerType::MasterScene, static_cast<int>(clip), 0.5f);
}

engine::TweenPtr LocalEuler(engine::Transform* t, engine::Vector3 to, float seconds, int loops) {
  engine::Ref<engine::Transform> ref(t);
  // Turned through the angle itself, not the shortest way, so a whole turn turns.
  const engine::Vector3 from = t->localEulerAngles();
  // The tween runs a plain fraction k from 0 to 1 and the angles are worked out from it: from 30
  // to 390, k = 0.25 gives 120. Tweening rotations would see 30 and 390 as the same pose and not
  // move.
  auto tw = engine::Tweens::To([] { return 0.0f; },
                               [ref, from, to](float k) {
                                 if (ref) ref->SetLocalEulerAngles(from + (to - from) * k);
                               },
                               1.0f, seconds);
  tw->SetEase(engine::Ease::Linear).SetLoops(loops).SetLink(t);
  return tw;
}
}  // namespace

std::string LumethCupManager::IconName(int partnerId) { return "LumethCupIcon_" + std::to_string(partnerId); }

int LumethCupManager::Percentage(int m) {
  // Converted to float before dividing, since an integer division would give 0 for every
  // unfinished count. If CupStages is 12, 7 cleared stages give 58.3, cut to 58.
  const float per = static_cast<float>(m) / static_cast<float>(CupStages) * 100.0f;
  const int p = static_cast<int>(per);
  return p < 0 ? 0 : p > 100 ? 100 : p;
}

// If CupStages is 12, 11 stages give 0.917 and stay locked, while 12 give 1.0. The limit sits just
// under 1 to leave room for float rounding.
bool LumethCupManager::Unlocks(int m) { return static_cast<float>(m) / static_cast<float>(CupStages) >= 0.99f; }

float LumethCupManager::GetRotZ(float angle) {
  // Takes the first stop beyond the angle in list order, so DecoStops must ascend for it to be the
  // nearest one ahead. Past the last stop the answer is 360, a full turn's end, which keeps the
  // motion forward.
  for (float stop : DecoStops)
    if (stop > angle) return stop;
  return 360.0f;
}

// Null both for an index out of range and for an icon not built yet, so callers test the result.
LumethCupIconObject* LumethCupManager::Icon(int k) const {
  return k >= 0 && k < PARTNERSHIP_ICON_MAX ? mIconObjs[static_cast<size_t>(k)].get() : nullptr;
}

bool LumethCupManager::OpenAnimationIsPlaying() const {
  const engine::Animator* a = animator.get();
  return a && (a->IsInState("LockedObjOpen") || a->IsInState("UnLockedObjOpen"));
}

void LumethCupManager::SetState(int value) {
  if (auto* a = animator.get()) a->SetInteger(StateParameter, value);
  // What each state shows: the side of the cup's lock, and the partner row while hovered or
  // choosing.
  const bool locked = value == StateLockedIdle || value == StateLockedHover;
  // Visibility follows value alone and never reads mStateUI. StateSelect, for example, shows the
  // unlocked side with its partner row and hides both locked objects.
  if (GameObject* o = ObjLockedObject.get()) o->SetActive(locked);
  if (GameObject* o = ObjUnlockedObject.get()) o->SetActive(!locked);
  if (GameObject* o = ObjLockedPartnership.get()) o->SetActive(value == StateLockedHover);
  if (GameObject* o = ObjUnlockedPartnership.get()) o->SetActive(value == StateUnlockedHover || value == StateSelect);
}

void LumethCupManager::SetTitle(const char* textId) {
  auto* t = TextUnlockedTitle.get();
  if (!t) return;
  LocalizeManager* lm = GameInstance::LocalizeManager();
  // Without a localizer the text id itself is shown.
  t->SetText(lm ? lm->GetText(std::string_view(textId)) : std::string(textId));
}

void LumethCupManager::SetMapPieceColliders(bool enabled) {
  if (SelectMapSceneManager* map = SelectMapSceneManagerRef.get()) map->SetMapPieceColliders(enabled);
}

// The null test matters: without it, a null go would match when the main object is not set.
bool LumethCupManager::IsLockedMain(const GameObject* go) const { return go && go == ObjLockedMainObject.get(); }
bool LumethCupManager::IsUnlockedMain(const GameObject* go) const { return go && go == ObjUnlockedMainObject.get(); }

// ---- set-up ----------------------------------------------------------------------------

void LumethCupManager::Init() {
  // A second call must not build the icons or hook the events twice. isInit is set on the last
  // line only, so after an early return OnEnable and the debug key in Update do nothing.
  if (isInit) return;
  if (!ObjBgDecoSource) {
    engine::Debug::LogError("LumethCupManager: ObjBgDecoSource is not set");
    return;
  }
  const engine::Prefab* iconTemplate = PartnershipIconTemplate.get();
  if (!iconTemplate) {
    engine::Debug::LogError("LumethCupManager: PartnershipIconTemplate is not set");
    return;
  }
  objBgDeco = ObjBgDecoSource;
  tfBgDeco = engine::Ref<engine::Transform>(objBgDeco->transform());
  animBgDeco = objBgDeco->GetComponent<engine::Animator>();
  objBgDeco->SetActive(false);
  // Icons begin on the unlocked side, or under this object if that parent is not set; PlaceIcons
  // moves them later.
  engine::Transform* parent = ObjUnlockedPartnerIconsParent ? ObjUnlockedPartnerIconsParent->transform() : transform();
  for (int k = 0; k < PARTNERSHIP_ICON_MAX; ++k) {
    GameObject* go = engine::Instantiate(*iconTemplate, parent);
    auto* icon = go ? go->GetComponent<LumethCupIconObject>() : nullptr;
    if (!icon) {
      engine::Debug::LogError("LumethCupManager: the icon template has no LumethCupIconObject");
      return;
    }
    // Icon k stands for partner k + 1, the id under which levels and joined partners are looked
    // up.
    icon->partnerId = k + 1;
    go->SetName(IconName(icon->partnerId));
    icon->RebuildLevelText();
    if (k < static_cast<int>(UnlockedIconsPositions.size()))
      if (engine::Transform* anchor = UnlockedIconsPositions[static_cast<size_t>(k)].get()) {
        go->transform()->SetLocalPosition(anchor->localPosition());
        go->transform()->SetLocalRotation(anchor->localRotation());
        go->transform()->SetLocalScale(anchor->localScale());
      }
    // Icons stay hidden until PlaceIcons first calls SetIcon with enable true.
    go->SetActive(false);
    mIconObjs[static_cast<size_t>(k)] = engine::Ref<LumethCupIconObject>(icon);
  }
  SaveDataManager* save = GameInstance::SaveDataManager();
  // The levels are copied once here, and LevelOf reads this copy afterwards.
  if (save)
    if (auto levels = save->GetPartnershipLevel()) partnershipLevels_ = *levels;
  // With no save, m is 0, which gives 0% and a locked cup.
  const int m = save ? save->MaxClearStageNumber() : 0;
  SetFukidasiPercentage(Percentage(m));
  unlockLumethCupFlg_ = Unlocks(m);
  mStateUI = unlockLumethCupFlg_ ? UIState::Unlocked : UIState::Locked;
  ShowLumethCupUI();
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) handUIRaycaster = pointers->DominantHandRaycaster;
  UIRaycaster* hand = handUIRaycaster.get();
  if (!hand) {
    engine::Debug::LogWarning("inputRaycastHitController is null.");
    return;
  }
  hand->AddOnTriggerDownEvent([this](GameObject* go) { OnTrigger(go); }, this);
  hand->AddOnRaycastEnterEvent([this](GameObject* go) { OnEnter(go); }, this);
  hand->AddOnRaycastExitEvent([this](GameObject* go) { OnExit(go); }, this);
  // Developers open and shut the cup with F12 without clearing twelve stages.
  if (engine::Application::IsDebugBuild()) debugKey_ = engine::Keyboard::Claim(engine::KeyCode::F12);
  isInit = true;
}

void LumethCupManager::SetFukidasiPercentage(int percentage) {
  auto* text = TextMeshFukidasi.get();
  if (!text) return;
  text->SetText(std::to_string(percentage) + "%");
  // The fill takes a fraction, so 58 becomes 0.58.
  if (auto* fill = ImgFukidasiPer.get()) fill->SetFillAmount(static_cast<float>(percentage) * 0.01f);
}

void LumethCupManager::ShowLumethCupUI() {
  if (unlockLumethCupFlg_) {
    SetState(StateUnlockedIdle);
    return;
  }
  // The decoration belongs to the unlocked side, so its endless turn must not run on when the cup
  // is shown locked.
  StopDecoration();
  SetState(StateLockedIdle);
}

void LumethCupManager::OnEnable() {
  // Enabling before Init has finished shows nothing, as the lock flag has not been read from the
  // save; Init calls ShowLumethCupUI itself.
  if (isInit) ShowLumethCupUI();
}

void LumethCupManager::Update() {
  if (isInit && engine::Application::IsDebugBuild() && engine::Keyboard::GetKeyUp(engine::KeyCode::F12)) {
    // The flag and mStateUI must flip together, since OnTrigger goes by mStateUI and the display
    // by the flag. Nothing is written to the save here.
    unlockLumethCupFlg_ = !unlockLumethCupFlg_;
    mStateUI = unlockLumethCupFlg_ ? UIState::Unlocked : UIState::Locked;
    ShowLumethCupUI();
  }
  // A negative count means no flash is pending; OnTrigger sets 0 to start one.
  if (flashFrames_ < 0) return;
  ++flashFrames_;
  // Only two counts act: at 30 the icons go to Flash and at 31 back to Idle, after which the count
  // returns to -1. Flash is thus set for a single update.
  if (flashFrames_ != kFlashFrames && flashFrames_ != kFlashFrames + 1) return;
  const IconState state = flashFrames_ == kFlashFrames ? IconState::Flash : IconState::Idle;
  for (int k = 0; k < PARTNERSHIP_ICON_MAX; ++k)
    if (auto* icon = Icon(k)) icon->ChangeState(state);
  if (state == IconState::Idle) flashFrames_ = -1;
}

void LumethCupManager::Close() {
  // A map closed in the middle of the selection leaves it; the pins are rebuilt from the save
  // at the next opening, so they are not given back here.
  if (mStateUI == UIState::Unlocked_SelectChara) {
    mStateUI = UIState::Unlocked;
    if (GameObject* row = ObjUnlockedPartnership.get()) row->SetActive(false);
    StopDecoration();
    if (GameObject* deco = objBgDeco.get()) deco->SetActive(false);
  }
  // The resting state comes from the lock flag, so a hover left standing at closing is cleared
  // too.
  SetState(unlockLumethCupFlg_ ? StateUnlockedIdle : StateLockedIdle);
}

void LumethCupManager::SetEnabledCollider(bool enabled) {
  if (auto* c = colliderLockedObject.get()) c->SetEnabled(enabled);
  if (auto* c = colliderUnlockedObject.get()) c->SetEnabled(enabled);
}

int LumethCupManager::LevelOf(int partnerId) const {
  // Level 1 is the fallback when no levels were loaded or the id lies outside the list. Partner 1
  // reads entry 0.
  if (!partnershipLevels_) return 1;
  const int i = partnerId - 1;
  return i >= 0 && i < static_cast<int>(partnershipLevels_->size()) ? (*partnershipLevels_)[static_cast<size_t>(i)] : 1;
}

// One set of icons serves both sides of the cup, so each hover moves it under the side being shown
// and takes that side's anchors.
void LumethCupManager::PlaceIcons(bool unlockedSide) {
  SaveDataManager* save = GameInstance::SaveDataManager();
  const auto& anchors = unlockedSide ? UnlockedIconsPositions : LockedIconsPositions;
  GameObject* parent = unlockedSide ? ObjUnlockedPartnerIconsParent.get() : ObjLockedPartnerIconsParent.get();
  for (int k = 0; k < PARTNERSHIP_ICON_MAX; ++k) {
    LumethCupIconObject* icon = Icon(k);
    if (!icon) continue;
    // The world pose need not be kept, because SetIcon writes the local position, angle and scale
    // below.
    if (parent) icon->transform()->SetParent(parent->transform(), false);
    LumethCupIconObject::IconData data;
    if (k < static_cast<int>(anchors.size()))
      if (engine::Transform* a = anchors[static_cast<size_t>(k)].get()) {
        data.pos = a->localPosition();
        data.angle = a->localEulerAngles();
        data.scale = a->localScale();
      }
    data.partnerId = icon->partnerId;
    data.level = LevelOf(icon->partnerId);
    // On the locked side both flags keep their false defaults, so icons there show a level number
    // even at max level.
    if (unlockedSide) {
      data.isMaxLevel = data.level == SaveDataTypes::MaxLevelOfPartner;
      data.hasMod = save && save->IsPartnersJoinedInLumethCup(icon->partnerId);
    }
    // The first argument hides the status background while the cup is locked; the second switches
    // on the icons Init left hidden.
    icon->SetIcon(unlockLumethCupFlg_, true, data);
  }
}

// ---- decoration ------------------------------------------------------------------------

void LumethCupManager::RotateBgDeco(float x, float y, float z, float duration, int loops) {
  // The running tween must end first, or two would write the same angles on each frame.
  StopDecoration();
  if (engine::Transform* t = tfBgDeco.get()) decoTween_ = LocalEuler(t, {x, y, z}, duration, loops);
}

void LumethCupManager::TurnDecorationForever() {
  engine::Transform* t = tfBgDeco.get();
  if (!t) return;
  if (GameObject* deco = objBgDeco.get()) deco->SetActive(true);
  const engine::Vector3 e = t->localEulerAngles();
  // The target is counted from the present angle, not from 0, so the turn starts without a jump
  // and each loop ends in the pose it began with.
  RotateBgDeco(e.x, e.y, e.z + 360.0f, DecoTurnSeconds, -1);
}

void LumethCupManager::StopDecoration() {
  if (decoTween_) decoTween_->Kill();
  // Besides stopping the tween, the pointer is cleared so that no finished tween is held or killed
  // again.
  decoTween_.reset();
}

void LumethCupManager::StopSpin() {
  if (spinTween_) spinTween_->Kill();
  spinTween_.reset();
}

// ---- the hand pointer ------------------------------------------------------------------

void LumethCupManager::OnEnter(GameObject* go) {
  if (IsLockedMain(go)) {
    SetState(StateLockedHover);
    PlaceIcons(false);
    PlaySE(MS_OutGame_AC_Enum::SE_Room_Hover);
  } else if (IsUnlockedMain(go)) {
    // While the partner row is showing, as it is during a selection, the state is left alone;
    // setting StateUnlockedHover would replace StateSelect.
    if (!ObjUnlockedPartnership || !ObjUnlockedPartnership->activeSelf()) {
      SetState(StateUnlockedHover);
      PlaceIcons(true);
    }
    // During a selection the decoration rests at the stop OnTrigger turned it to, so the endless
    // turn is not started again.
    if (mStateUI == UIState::Unlocked) TurnDecorationForever();
    if (GameObject* spin = ObjUnlockedMainLumethObject.get()) {
      // Stopped before the angle is read, so the new spin goes on from where the cup stands.
      StopSpin();
      const engine::Vector3 e = spin->transform()->localEulerAngles();
      spinTween_ = LocalEuler(spin->transform(), {e.x, e.y + 360.0f, e.z}, secPer360DegreeRotation, -1);
    }
    PlaySE(MS_OutGame_AC_Enum::SE_Room_Hover);
  } else if (auto* icon = go ? go->GetComponent<LumethCupIconObject>() : nullptr) {
    if (mStateUI == UIState::Unlocked_SelectChara) {
      icon->ChangeState(IconState::SelectIdle);
      // Remembered here because OnTrigger saves this value, not the id of the icon it is given.
      selectedPartnerId = icon->partnerId;
      PlaySE(MS_OutGame_AC_Enum::SE_Room_Hover);
    }
  } else {
    return;
  }
  // Reached for the two main objects and for icons; other objects have returned above. OnTrigger
  // ignores presses on objects without this focus, and the map pieces' colliders go off so that
  // they do not compete for the pointer.
  bFocus_ = true;
  SetMapPieceColliders(false);
}

void LumethCupManager::OnExit(GameObject* go) {
  if (IsLockedMain(go)) {
    SetState(StateLockedIdle);
  } else if (IsUnlockedMain(go)) {
    // During a selection the row and its state stay, so the pointer can leave the cup and travel
    // to an icon.
    if (mStateUI == UIState::Unlocked) {
      StopDecoration();
      SetState(StateUnlockedIdle);
    }
    StopSpin();
  } else {
    if (auto* icon = go ? go->GetComponent<LumethCupIconObject>() : nullptr)
      if (mStateUI == UIState::Unlocked_SelectChara) icon->UndoState();
    // Leaving an icon keeps the focus and leaves the map pieces' colliders off; only leaving a
    // main object gives them back.
    return;
  }
  bFocus_ = false;
  if (SelectMapSceneManager* map = SelectMapSceneManagerRef.get())
    for (auto& piece : map->MapPieceArray())
      if (MapPiece* p = piece.get()) p->UnFocuse(false);
  SetMapPieceColliders(true);
}

void LumethCupManager::LeaveSelection() {
  mStateUI = UIState::Unlocked;
  // Entering the selection locked the stage pins; this gives them back their earlier states, which
  // Close leaves to the next opening.
  if (SelectMapSceneManager* map = SelectMapSceneManagerRef.get()) map->UndoStagePinStateAll();
  if (GameObject* row = ObjUnlockedPartnership.get()) row->SetActive(false);
  StopDecoration();
  if (GameObject* deco = objBgDeco.get()) deco->SetActive(false);
}

void LumethCupManager::OnTrigger(GameObject* go) {
  // A press on nothing cancels a selection. It is tested ahead of bFocus_ so that it works with no
  // object in focus.
  if (!go) {
    if (mStateUI == UIState::Unlocked_SelectChara) LeaveSelection();
    return;
  }
  if (!bFocus_) return;
  if (IsLockedMain(go)) return;
  if (IsUnlockedMain(go)) {
    SelectMapSceneManager* map = SelectMapSceneManagerRef.get();
    switch (mStateUI) {
      case UIState::Unlocked: {
        mStateUI = UIState::Unlocked_SelectChara;
        if (engine::Transform* t = tfBgDeco.get()) {
          const engine::Vector3 e = t->localEulerAngles();
          // Replaces the endless turn with one run of a second, ending at the next stop ahead of
          // the present angle.
          RotateBgDeco(e.x, e.y, GetRotZ(e.z), 1.0f, 1);
        }
        if (auto* particles = ParticleSelect.get()) particles->Play();
        // The icons flash once the selection has opened, then settle.
        flashFrames_ = 0;
        if (map) map->ChangeStagePinStateAll(StagePin::State::Lock);
        SetState(StateSelect);
        SetTitle("MENU_LUMETHCUP_UNLOCKED_TITLE_SELECTED");
        PlaySE(MS_OutGame_AC_Enum::SE_Room_OK);
        return;
      }
      case UIState::Unlocked_SelectChara:
        // A second press on the cup takes the choice back: pins, title and decoration return, and
        // the state is hover because the pointer is still on it.
        mStateUI = UIState::Unlocked;
        TurnDecorationForever();
        if (map) map->UndoStagePinStateAll();
        SetState(StateUnlockedHover);
        SetTitle("MENU_LUMETHCUP_UNLOCKED_TITLE_UNSELECTED");
        PlaySE(MS_OutGame_AC_Enum::SE_Room_OK);
        return;
      default:
        PlaySE(MS_OutGame_AC_Enum::SE_Room_OK);
        return;
    }
  }
  // Icons answer only during a selection; at other times a press on one does nothing.
  if (auto* icon = go->GetComponent<LumethCupIconObject>(); icon && mStateUI == UIState::Unlocked_SelectChara) {
    icon->ChangeState(IconState::Run);
    // The partner is stored before the scene change is asked for, so the choice is already in the
    // save data when the load begins.
    if (SaveDataManager* save = GameInstance::SaveDataManager()) save->SetLumethCupPartner(selectedPartnerId);
    ToLumethCupRaceScene();
    PlaySE(MS_OutGame_AC_Enum::SE_Room_OK);
  }
}

void LumethCupManager::ToLumethCupRaceScene() {
  const int r = engine::Random::Range(1, 4);
  // Set ahead of the load request so that the race scene can tell where it was entered from.
  SingleRaceSceneManager::isFromLumethCupPartnerSelect = true;
  // r counts from 1, so 1 picks Map_10 itself and 2 the scene type one value after it. This needs
  // the map values to be consecutive in SC_SceneType.
  const int map = static_cast<int>(SC_SceneType::SC_SinglePlayer_Map_10) + (r - 1);
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_SinglePlayer_Gameplay_ja_JP, static_cast<SC_SceneType>(map), true);
}

// Only references and settings are listed. The icons, lock flag, levels and tweens are left out
// because Init and the pointer events make them anew.
void LumethCupManager::Fields(engine::Archive& ar) {
  ar("animator", animator);
  // The key here is shorter than the member's name; data stored under it depends on the key, not
  // on the member.
  ar("SelectMapSceneManager", SelectMapSceneManagerRef);
  ar("ObjLockedObject", ObjLockedObject);
  ar("ObjLockedMainObject", ObjLockedMainObject);
  ar("ObjFukidasi", ObjFukidasi);
  ar("ObjLockedPartnership", ObjLockedPartnership);
  ar("ObjLockedPartnerIconsParent", ObjLockedPartnerIconsParent);
  ar("colliderLockedObject", colliderLockedObject);
  ar("ObjUnlockedObject", ObjUnlockedObject);
  ar("ObjUnlockedMainObject", ObjUnlockedMainObject);
  ar("ObjUnlockedMainLumethObject", ObjUnlockedMainLumethObject);
  ar("ObjUnlockedPartnership", ObjUnlockedPartnership);
  ar("ObjUnlockedPartnerIconsParent", ObjUnlockedPartnerIconsParent);
  ar("colliderUnlockedObject", colliderUnlockedObject);
  ar("TextUnlockedTitle", TextUnlockedTitle);
  ar("ObjBgDecoSource", ObjBgDecoSource);
  ar("PartnershipIconTemplate", PartnershipIconTemplate);
  ar("TextMeshFukidasi", TextMeshFukidasi);
  ar("ImgFukidasiPer", ImgFukidasiPer);
  ar("ParticleSelect", ParticleSelect);
  ar("LockedIconsPositions", LockedIconsPositions);
  ar("UnlockedIconsPositions", UnlockedIconsPositions);
  ar("secPer360DegreeRotation", secPer360DegreeRotation);
}

ENGINE_REGISTER_COMPONENT(LumethCupManager)
