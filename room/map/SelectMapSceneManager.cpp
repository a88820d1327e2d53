/*
 * Turns pointer events into stage selection. Init connects the head pointer to the map pieces and
 * the hand pointer to the pins; InitSelectState locks the pins and hides those beyond the player's
 * progress, and ChangeStagePinState then opens the reachable ones. Hovering focuses a pin, staying
 * on it opens the info panel, leaving undoes both, and a press loads the stage's scene.
 * currentState carries the pin's index from the hover to the press, so FocuseObject has to run
 * before ChangeState can act.
 */
#include "room/map/SelectMapSceneManager.h"

#include <cstdio>

#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/localize/LocalizeManager.h"
#include "core/masterdata/MasterData.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/sceneflow/PlayerScreenWipe.h"
#include "core/state/InputManager.h"
#include "core/types/SceneTypes.h"
#include "core/ui/UIRaycastManager.h"
#include "engine/Find.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "room/map/LumethCupManager.h"
#include "room/map/RotateAroundPinService.h"
#include "room/myroom/MyRoomSceneManager.h"
#include "room/myroom/RoomTweens.h"

using engine::GameObject;
using State = StagePin::State;

namespace {
// Says that an object was hit, but not one that changes the state.
constexpr const char* kNotAPin = "Objectに衝突したがSTATEを変えるものではなかった";
// First and last stage numbers whose texts are looked up; CreateStageInfoParam leaves the text
// fields untouched outside this range.
constexpr int kSubtitleFirst = 1;
constexpr int kLastTextStage = 14;

// The clip is passed by its enumerator's name, so renaming an enumerator changes which clip is
// asked for.
void PlaySE(AudioContainerType container, MS_OutGame_AC_Enum clip) {
  if (AudioManager* am = GameInstance::AudioManager()) am->PlaySE_2D(container, engine::EnumName(clip), 0.5f);
}

// Without save data the answer is false, which leaves the pins of stages 1 and 14 unswapped.
bool AllPartnersJoined() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  return save && save->IsAllPartnersJoinedInLumethCup();
}
}  // namespace

// The stage after the last cleared one, capped at AllStages: nothing cleared gives 1, so the first
// stage can be picked from the start.
int SelectMapSceneManager::MaxSelectableStageNum(int maxClearStageNumber) {
  return maxClearStageNumber >= AllStages ? AllStages : maxClearStageNumber + 1;
}

// Stage 7 with "SUBTITLE" gives MENU_MAP_SELECT_STAGE007_SUBTITLE. With a three-digit number the
// buffer has room for a part of 38 characters; snprintf cuts off anything longer.
std::string SelectMapSceneManager::StageTextId(int stage, const char* part) {
  char id[64];
  std::snprintf(id, sizeof id, "MENU_MAP_SELECT_STAGE%03d_%s", stage, part);
  return id;
}

// Returns null for an index out of range, including the -1 of PinIndexOf, and for an unset entry,
// so callers need just one null test.
StagePin* SelectMapSceneManager::Pin(int index) const {
  if (index < 0 || index >= static_cast<int>(stagePinArray.size())) return nullptr;
  return stagePinArray[static_cast<size_t>(index)].get();
}

bool SelectMapSceneManager::DialogPlaying() const {
  const MyRoomSceneManager* room = myRoomSceneManager.get();
  return room && room->DialogPlaying();
}

// Matches the pin's own game object exactly; a hit on a child of a pin counts as no pin.
int SelectMapSceneManager::PinIndexOf(const GameObject* go) const {
  if (!go) return -1;
  for (size_t i = 0; i < stagePinArray.size(); ++i)
    if (StagePin* p = stagePinArray[i].get(); p && p->gameObject() == go) return static_cast<int>(i);
  return -1;
}

void SelectMapSceneManager::SetMapPieceColliders(bool enabled) {
  for (auto& piece : mapPieceArray)
    if (MapPiece* p = piece.get())
      if (engine::Collider* c = p->Collider()) c->SetEnabled(enabled);
}

void SelectMapSceneManager::HideMapObjects() {
  for (auto* list : {&mapGeoObjectArray, &mapCourceObjectArray})
    for (auto& o : *list)
      if (GameObject* g = o.get()) g->SetActive(false);
}

// ---- set-up ----------------------------------------------------------------------------

void SelectMapSceneManager::Init() {
  // A second run would add the pointer handlers again, and each event would then be handled twice.
  if (isInit) return;
  if (GameManager* gm = GameInstance::GameManager()) playerScreenWipeService = gm->playerScreenWipeService;
  currentState = MAPSELECT_STATE::NOSELECT;
  raycastStayElapsedSec = 0;
  if (LumethCupManager* cup = lumethCupManager.get()) cup->Init();
  if (UIRaycastManager* pointers = GameInstance::UIRaycastManager()) {
    eyeFocusRaycastHitController = pointers->HeadRaycaster;
    inputRaycastHitController = pointers->DominantHandRaycaster;
  }
  if (UIRaycaster* head = eyeFocusRaycastHitController.get()) {
    // The pointer hits a child of the piece, so the piece is looked for on the parent of the hit
    // object.
    head->AddOnRaycastEnterEvent(
        [](GameObject* go) {
          engine::Transform* parent = go ? go->transform()->parent() : nullptr;
          if (auto* piece = parent ? parent->gameObject()->GetComponent<MapPiece>() : nullptr) piece->Focuse();
        },
        this);
    head->AddOnRaycastExitEvent(
        [this](GameObject* go) {
          engine::Transform* parent = go ? go->transform()->parent() : nullptr;
          auto* piece = parent ? parent->gameObject()->GetComponent<MapPiece>() : nullptr;
          if (!piece) return;
          const LumethCupManager* cup = lumethCupManager.get();
          // The mesh stays lit while a pin is current or the cup has the focus; otherwise it goes
          // dark as the head turns away.
          piece->UnFocuse(currentState != MAPSELECT_STATE::NOSELECT || (cup && cup->bFocus()));
        },
        this);
  }
  if (UIRaycaster* hand = inputRaycastHitController.get()) {
    // The dialog test sits inside the handlers because they stay registered while dialogs come and
    // go; it has to be made at the time of each event.
    hand->AddOnTriggerDownEvent([this](GameObject* go) { if (!DialogPlaying()) ChangeState(go); }, this);
    hand->AddOnRaycastEnterEvent([this](GameObject* go) { if (!DialogPlaying()) FocuseObject(go); }, this);
    hand->AddOnRaycastStayEvent([this](GameObject* go) { if (!DialogPlaying()) OnHandStay(go); }, this);
    hand->AddOnRaycastExitEvent([this](GameObject* go) { if (!DialogPlaying()) OnHandExit(go); }, this);
  } else {
    engine::Debug::LogWarning("SelectMapSceneManager: no hand pointer, the map hears no press");
  }
  isInit = true;
}

void SelectMapSceneManager::InitSelectState() {
  // A pin's stage number is its place in stagePinArray, so the order of that array decides which
  // stage a pin stands for.
  for (size_t i = 0; i < stagePinArray.size(); ++i)
    if (StagePin* p = stagePinArray[i].get()) p->SetStageNumber(static_cast<int>(i));
  currentState = MAPSELECT_STATE::NOSELECT;
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Missing save data counts as nothing cleared, which leaves stage 1 as the highest selectable
  // stage.
  maxSelectableStageNum = MaxSelectableStageNum(save ? save->MaxClearStageNumber() : 0);
  engine::Debug::Log("maxSelectableStageNum : " + std::to_string(maxSelectableStageNum));
  for (size_t i = 0; i < stagePinArray.size(); ++i)
    if (StagePin* p = stagePinArray[i].get()) {
      p->ChangeState(State::Lock);
      // With its collider off a pin can't be hit until ChangeStagePinState turns it on again.
      if (engine::Collider* c = p->PinCollider()) c->SetEnabled(false);
      // With three stages cleared the maximum is 4, so pins 0 to 4 are shown and the later ones
      // are switched off.
      p->gameObject()->SetActive(static_cast<int>(i) <= maxSelectableStageNum);
    }
  // Stage 14's pin is hidden by scale and not only by its active flag, so that
  // ChangeStagePinStateAll can grow it from zero.
  ScalePin(FinalPinStage, 0);
  if (AllPartnersJoined()) {
    // Progress alone may have left this pin inactive. It is activated here but stays at scale 0
    // until the swap.
    if (StagePin* last = Pin(FinalPinStage)) last->gameObject()->SetActive(true);
    ScalePin(1, PinSwapScale);
  }
  if (auto* marker = selectingEffectObject.get()) marker->changeSelectedPin(MarkerParking);
  HideMapObjects();
  if (StageInfoView* info = stageInfoView.get()) {
    info->gameObject()->SetActive(false);
    info->Init();
  }
  // Counterpart of CloseLumethCupAnimation, which turns the cup's collider off.
  if (LumethCupManager* cup = lumethCupManager.get()) cup->SetEnabledCollider(true);
}

void SelectMapSceneManager::ScalePin(int index, float scale) {
  if (StagePin* p = Pin(index)) p->transform()->SetLocalScale(engine::Vector3{1, 1, 1} * scale);
}

void SelectMapSceneManager::ChangeStagePinState() {
  // Locked pins get their colliders back too; the pointer handlers keep them inert by testing for
  // State::Lock.
  for (auto& pin : stagePinArray)
    if (StagePin* p = pin.get())
      if (engine::Collider* c = p->PinCollider()) c->SetEnabled(true);
  const int pins = static_cast<int>(stagePinArray.size());
  // With three stages cleared and the maximum at 4, pins 0 to 3 become Cleard and pin 4 UnLock.
  // Pins above the maximum keep the Lock from InitSelectState.
  for (int j = 0; j <= maxSelectableStageNum && j < pins; ++j)
    if (StagePin* p = Pin(j))
      p->ChangeState(j == maxSelectableStageNum && maxSelectableStageNum != AllStages ? State::UnLock : State::Cleard);
  // Comes after the loop, which may just have opened this pin; at scale 0 it must not react until
  // the swap.
  if (AllPartnersJoined())
    if (StagePin* last = Pin(FinalPinStage)) last->ChangeState(State::Lock);
}

// Puts the pins in one state and, once all partners have joined, shrinks stage 1's pin away while
// stage 14's grows. UndoStagePinStateAll reverses it.
void SelectMapSceneManager::ChangeStagePinStateAll(State state) {
  for (auto& pin : stagePinArray)
    if (StagePin* p = pin.get()) p->ChangeState(state);
  if (!AllPartnersJoined()) return;
  if (StagePin* first = Pin(1)) roomtweens::LocalScale(first->transform(), {0, 0, 0}, StagePinSwitchSec);
  if (StagePin* last = Pin(FinalPinStage)) {
    roomtweens::LocalScale(last->transform(), engine::Vector3{1, 1, 1} * PinSwapScale, StagePinSwitchSec);
    // Has to follow the loop, which gave this pin the common state; it is the one pin to be opened
    // here.
    last->ChangeState(State::UnLock);
  }
}

void SelectMapSceneManager::UndoStagePinStateAll() {
  for (auto& pin : stagePinArray)
    if (StagePin* p = pin.get()) p->UndoState();
  if (!AllPartnersJoined()) return;
  if (StagePin* first = Pin(1))
    roomtweens::LocalScale(first->transform(), engine::Vector3{1, 1, 1} * PinSwapScale, StagePinSwitchSec);
  if (StagePin* last = Pin(FinalPinStage)) {
    roomtweens::LocalScale(last->transform(), {0, 0, 0}, StagePinSwitchSec);
    // Set after UndoState, so the pin ends up locked whatever state the undo brought back.
    last->ChangeState(State::Lock);
  }
}

void SelectMapSceneManager::CloseLumethCupAnimation() {
  if (LumethCupManager* cup = lumethCupManager.get()) {
    cup->Close();
    cup->SetEnabledCollider(false);
  }
}

// ---- the hand pointer ------------------------------------------------------------------

void SelectMapSceneManager::FocuseObject(GameObject* hit) {
  const int index = PinIndexOf(hit);
  // Pin indices and MAPSELECT_STATE values share one numbering, so the cast is direct; a reordered
  // enum or pin array would select the wrong stage.
  currentState = index < 0 ? MAPSELECT_STATE::NOSELECT : static_cast<MAPSELECT_STATE>(index);
  engine::Debug::Log("MAPSELECT_STATE:" + std::string(engine::EnumName(currentState)));
  if (currentState == MAPSELECT_STATE::NOSELECT) {
    engine::Debug::Log(kNotAPin);
    return;
  }
  StagePin* pin = Pin(index);
  // A locked pin is recorded in currentState but goes no further: no highlight, marker, panel
  // placement or sound.
  if (!pin || pin->CurrentState() == State::Lock) return;
  // A newly focused open pin lets go of the map.
  currentMapRotateState = MAP_ROTATE_STATE::IDLE;
  pin->ChangeState(State::Selected);
  SaveDataManager* save = GameInstance::SaveDataManager();
  const auto step = SaveDataManager::MyRoomTutorial::FocusSinglePlayStagePin;
  // The first hover over stage 1's pin completes this tutorial step. It is then marked as cleared
  // in the save data, so later hovers skip the block.
  if (index == 1 && save && !save->IsMyRoomTutorialClear(step)) {
    if (TutorialFocus* focus = tutorialFocus.get()) focus->ChangeState(TutorialFocus::State::Close);
    save->ClearMyRoomTutorial(step);
  }
  if (auto* marker = selectingEffectObject.get()) marker->changeSelectedPin(pin->transform()->position());
  if (StageInfoView* info = stageInfoView.get()) {
    // A pin without an anchor leaves the panel where it last stood.
    if (index < static_cast<int>(stageInfoPositions.size()))
      if (engine::Transform* anchor = stageInfoPositions[static_cast<size_t>(index)].get())
        info->transform()->SetPosition(anchor->position());
    if (engine::Camera* camera = engine::Camera::main()) {
      engine::Vector3 to = camera->transform()->position() - info->transform()->position();
      // Dropping the height keeps the panel upright, turning only about the vertical. With the
      // camera straight above or below, almost nothing is left of the vector and the old rotation
      // stays.
      to.y = 0;
      // The panel's face looks back along its forward axis, towards the player.
      if (to.magnitude() > 1e-5f) info->transform()->SetRotation(engine::Quaternion::LookRotation(to * -1.0f));
    }
  }
  // The stage's model starts unrotated in world space at each focus, whatever turn it had before.
  if (index < static_cast<int>(mapGeoObjectArray.size()))
    if (GameObject* geo = mapGeoObjectArray[static_cast<size_t>(index)].get())
      geo->transform()->SetRotation(engine::Quaternion::identity());
  PlaySE(AudioContainerType::GameInstance, MS_OutGame_AC_Enum::SE_Room_Hover);
}

void SelectMapSceneManager::OnHandStay(GameObject* hit) {
  const int index = PinIndexOf(hit);
  StagePin* pin = Pin(index);
  // Stage 14 never opens the info panel, however long the pointer stays on its pin.
  if (!pin || pin->CurrentState() == State::Lock || currentState == MAPSELECT_STATE::STAGE14) return;
  raycastStayElapsedSec += engine::Time::deltaTime();
  StageInfoView* info = stageInfoView.get();
  // The activeSelf test makes the opening happen once per hover. With a delay of 0.5 s and frames
  // of 0.02 s, the panel opens at about the 25th frame.
  if (!info || info->gameObject()->activeSelf() || raycastStayElapsedSec < stageInfoViewDisplayDelaySec) return;
  info->gameObject()->SetActive(true);
  info->SetParams(CreateStageInfoParam(currentState, true));
  // The head pointer can't light map pieces behind the open panel; UnFocuseObject turns these
  // colliders on again.
  SetMapPieceColliders(false);
}

void SelectMapSceneManager::OnHandExit(GameObject* hit) {
  UnFocuseObject(hit);
  // Reset even when UnFocuseObject returned early, so the next pin starts its delay from zero.
  raycastStayElapsedSec = 0;
}

void SelectMapSceneManager::UnFocuseObject(GameObject* hit) {
  StagePin* pin = Pin(PinIndexOf(hit));
  // A pressed pin is in Run, so moving the hand off it keeps its marker and panel while the scene
  // loads. Locked pins have nothing to undo.
  if (!pin || pin->CurrentState() != State::Selected) return;
  currentState = MAPSELECT_STATE::NOSELECT;
  pin->UndoState();
  if (auto* marker = selectingEffectObject.get()) marker->changeSelectedPin(MarkerParking);
  HideMapObjects();
  if (StageInfoView* info = stageInfoView.get()) info->gameObject()->SetActive(false);
  SetMapPieceColliders(true);
}

void SelectMapSceneManager::ChangeState(GameObject* hit) {
  // Runs before the tests below, so the wipe is given the hit object even when it is null or no
  // pin.
  if (PlayerScreenWipe* wipe = playerScreenWipeService.get()) wipe->SetWipeCenter(hit);
  if (!hit) return;
  if (currentState == MAPSELECT_STATE::NOSELECT) {
    engine::Debug::Log(kNotAPin);
    return;
  }
  const int index = PinIndexOf(hit);
  StagePin* pin = Pin(index);
  // Refusing a pin already in Run keeps a second press from loading the scene twice.
  if (!pin || pin->CurrentState() == State::Lock || pin->CurrentState() == State::Run) return;
  pin->ChangeState(State::Run);
  const int stage = static_cast<int>(currentState);
  // Stages 1 to 12 have their going-out scenes two apart; the cup stage has none, so stage 14's
  // follows stage 12's.
  SC_SceneType goScene = SC_SceneType::None;
  // Relies on the spacing of SC_SceneType: stage 1 adds 0, stage 5 adds 8. Members inserted
  // between these scenes would shift the result.
  if (stage >= 1 && stage < CupStage)
    goScene = static_cast<SC_SceneType>(static_cast<int>(SC_SceneType::SC_Episode_01_GoScene) + 2 * (stage - 1));
  else if (stage == FinalPinStage)
    goScene = SC_SceneType::SC_Episode_14_GoScene;
  // An index with no going-out scene, such as CupStage, leaves None and loads nothing.
  if (goScene != SC_SceneType::None)
    if (GameManager* gm = GameInstance::GameManager()) gm->MasterSceneLoad(ISMS_SceneType::MS_Adventure_ja_JP, goScene, false);
  PlaySE(AudioContainerType::MasterScene, MS_OutGame_AC_Enum::SE_Room_OK2);
}

StageInfoView::Params SelectMapSceneManager::CreateStageInfoParam(MAPSELECT_STATE state, bool stageIsOpen) const {
  const int n = static_cast<int>(state);
  StageInfoView::Params p;
  p.stageNumber = n;
  p.isOpen = stageIsOpen;
  bool hunt = false;
  for (int h : HuntStageNums) hunt = hunt || h == n;
  // The second argument is false for the stages listed in HuntStageNums and true for the others.
  p.stageScoreParams = StageScoreView::CreateParamsFromSaveData(n, !hunt);
  if (n >= kSubtitleFirst && n <= kLastTextStage)
    if (LocalizeManager* lm = GameInstance::LocalizeManager()) {
      p.stageTitle = lm->GetText(std::string_view(StageTextId(n, "SUBTITLE")));
      p.stageSubtitle = p.stageTitle;
      p.description = lm->GetText(std::string_view(StageTextId(n, "DESCRIPTION")));
    }
  const MasterData& md = MasterData::Instance();
  const int row = md.stageSetting.FindRow(n);
  // The partner is -1 when the stage has no row or the partner column is shorter than the row
  // number.
  p.partnerId = row >= 0 && row < static_cast<int>(md.stageSetting.player_partner_id.size())
                    ? md.stageSetting.player_partner_id[static_cast<size_t>(row)]
                    : -1;
  SaveDataManager* save = GameInstance::SaveDataManager();
  // Without save data the three challenges are passed as not cleared.
  p.taskViewsParams = TaskListView::CreateTaskLines(md.stageChallenge, n,
                                                    save ? save->CheckStageChallengeClearFlag(n) : std::array<bool, 3>{});
  return p;
}

// ---- per frame -------------------------------------------------------------------------

void SelectMapSceneManager::UpdateRotateState() {
  InputManager* input = GameInstance::InputManager();
  if (!input) return;
  // Lifting the thumb wins over a flick in the same frame. A flick counts only while a pin is
  // current, and MAP_GRAPLING then lasts until the thumb lifts or an open pin is newly focused.
  if (input->dominantThumbPadTouchUp) currentMapRotateState = MAP_ROTATE_STATE::IDLE;
  else if (currentState != MAPSELECT_STATE::NOSELECT &&
           (input->dominantThumbPadFlickLeft || input->dominantThumbPadFlickRight))
    currentMapRotateState = MAP_ROTATE_STATE::MAP_GRAPLING;
}

void SelectMapSceneManager::Update() {
  // Init may have found no GameManager or no wipe yet, so the lookup is repeated each frame until
  // it succeeds.
  if (!playerScreenWipeService)
    if (GameManager* gm = GameInstance::GameManager()) playerScreenWipeService = gm->playerScreenWipeService;
  UpdateRotateState();
}

// Covers the references and the delay set in the scene. The pointers, currentState and the highest
// selectable stage are left out because Init and InitSelectState work them out at run time.
void SelectMapSceneManager::Fields(engine::Archive& ar) {
  ar("myRoomSceneManager", myRoomSceneManager);
  ar("lumethCupManager", lumethCupManager);
  ar("stagePinArray", stagePinArray);
  ar("stageInfoView", stageInfoView);
  ar("stageInfoPositions", stageInfoPositions);
  ar("mapGeoObjectArray", mapGeoObjectArray);
  ar("mapCourceObjectArray", mapCourceObjectArray);
  ar("mapImageBoardArray", mapImageBoardArray);
  ar("mapPieceArray", mapPieceArray);
  ar("selectingEffectObject", selectingEffectObject);
  ar("tutorialFocus", tutorialFocus);
  ar("stageInfoViewDisplayDelaySec", stageInfoViewDisplayDelaySec);
}

ENGINE_REGISTER_COMPONENT(SelectMapSceneManager)
