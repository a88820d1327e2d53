/*
 * Runs the nickname picker and carries a confirmed name through the online service into a
 * free-flight room. The hand's pointer first marks a slot on entering it, then a trigger press on
 * that slot stores a word or confirms. Confirm writes the player's properties and enters the chain
 * at the step the connection has reached: connect, lobby, random room, or creation when there is
 * no match. Each service event starts the next step, and OnJoinedRoom ends the chain by loading
 * the scene. Fail and OnDisconnected end it early, with the picker reset and the join flag
 * cleared.
 */
#include "online/entry/MultiPlaySystem.h"

#include "core/audio/AudioManager.h"
#include "core/audio/clips/IS_GameInstance_AC_Enum.h"
#include "core/audio/clips/MS_OutGame_AC_Enum.h"
#include "core/dialog/DialogButtonView.h"
#include "core/dialog/SystemDialogManager.h"
#include "core/localize/LocalizeManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/types/SceneTypes.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/TextMesh.h"
#include "online/NetworkRoomManager.h"
#include "online/entry/NickNameTextManager.h"

ENGINE_REGISTER_COMPONENT(MultiPlaySystem)

namespace {
constexpr float kVolume = 0.5f;
}

void MultiPlaySystem::Fields(engine::Archive& ar) {
  ar("objConnecting", objConnecting);
  ar("TfDialog", TfDialog);
  ar("isTestMode", isTestMode);
  ar("bOnStartConnect", bOnStartConnect);
  ar("nameSelectUI", nameSelectUI);
  ar("nameCandidates", nameCandidates);
  ar("onImages", onImages);
  ar("nameTexts", nameTexts);
  ar("okButton", okButton);
}

// The picker starts hidden and empty; OpenUI shows it.
void MultiPlaySystem::Awake() { ResetNameSelect(); }

// Each handler tests its reference first, so an event that comes after this component is gone does
// nothing.
void MultiPlaySystem::Start() {
  engine::Ref<MultiPlaySystem> self(this);
  NetworkRoomManager::ConnectedToMaster().Add([self] { if (self) self->OnConnectedToMaster(); }).AddTo(*this);
  NetworkRoomManager::Disconnected().Add([self](net::DisconnectCause c) { if (self) self->OnDisconnected(c); }).AddTo(*this);
  NetworkRoomManager::JoinedLobby().Add([self] { if (self) self->OnJoinedLobby(); }).AddTo(*this);
  NetworkRoomManager::JoinRandomFailed().Add([self](int16_t code, const std::string& m) {
    if (self) self->OnJoinRandomFailed(code, m);
  }).AddTo(*this);
  NetworkRoomManager::CreateRoomFailed().Add([self](int16_t code, const std::string& m) {
    if (self) self->OnCreateRoomFailed(code, m);
  }).AddTo(*this);
  NetworkRoomManager::JoinedRoom().Add([self] { if (self) self->OnJoinedRoom(); }).AddTo(*this);
  if (UIRaycastManager* rm = GameInstance::UIRaycastManager()) handRaycaster = rm->DominantHandRaycaster;
  if (UIRaycaster* r = handRaycaster.get()) {
    r->AddOnRaycastEnterEvent([self](engine::GameObject* go) { if (self) self->OnPointerEnter(go); }, this);
    r->AddOnRaycastExitEvent([self](engine::GameObject* go) { if (self) self->OnPointerExit(go); }, this);
    r->AddOnTriggerDownEvent([self](engine::GameObject* go) { if (self) self->OnTriggerPress(go); }, this);
  } else {
    // The network handlers stay in place, but without a pointer nothing can be chosen or
    // confirmed.
    engine::Debug::LogError("MultiPlaySystem: no dominant-hand pointer");
  }
  // An object of that name in the scene is preferred; the game-wide dialog manager is the
  // fallback.
  if (engine::GameObject* d = engine::GameObject::Find("SystemDialogManager")) systemDialogManager = d->GetComponent<SystemDialogManager>();
  if (!systemDialogManager) systemDialogManager = GameInstance::SystemDialogManager().get();
}

// The reset also hides the picker, so it must come before the texts are refreshed and the picker
// is shown.
void MultiPlaySystem::OpenUI() {
  ResetNameSelect();
  if (auto* texts = GetComponent<NickNameTextManager>()) texts->Refresh();
  if (nameSelectUI) nameSelectUI->SetActive(true);
}

void MultiPlaySystem::CloseUI() {
  ResetNameSelect();
  if (DialogButtonView* b = okButton.get()) b->ChangeState(DialogButtonView::State::Close);
}

// Forgets both words and the pointed slot. The join flag is left alone, so opening or closing the
// menu does not end a join under way.
void MultiPlaySystem::ResetNameSelect() {
  nameNum1 = nameNum2 = selectNum = kNone;
  for (auto& img : onImages)
    if (img) img->SetActive(false);
  if (nameSelectUI) nameSelectUI->SetActive(false);
  // Only the last two texts, the previews, are cleared; the words before them stay. With 14 texts
  // these are 12 and 13; with fewer than two the loop does not run.
  const int n = static_cast<int>(nameTexts.size());
  for (int i = n - 2; i >= 0 && i < n; ++i)
    if (nameTexts[i]) nameTexts[i]->SetText("");
}

// True when the equipped set holds the comet accessory's id; without save data it is false.
bool MultiPlaySystem::BackerCheck() {
  SaveDataManager* save = GameInstance::SaveDataManager();
  if (!save) return false;
  for (uint8_t id : save->GetBroomAndAccessorySet__DEBUGMODE())
    if (id == kCometAccessory) {
      engine::Debug::Log("I am equipped with the comet");
      return true;
    }
  return false;
}

// Slots without an image, and kNone, which lies beyond the list, are ignored, so callers need not
// check.
void MultiPlaySystem::Highlight(int slot, bool shown) {
  if (slot >= 0 && slot < static_cast<int>(onImages.size()) && onImages[slot]) onImages[slot]->SetActive(shown);
}

// A missing slot gives an empty name.
std::string MultiPlaySystem::NameOf(int slot) const {
  return slot >= 0 && slot < Slots() && nameCandidates[slot] ? nameCandidates[slot]->name() : std::string();
}

std::string MultiPlaySystem::SlotText(int slot) const {
  return slot >= 0 && slot < static_cast<int>(nameTexts.size()) && nameTexts[slot] ? nameTexts[slot]->text() : std::string();
}

// The ray hits a child of a candidate, so the parent's name is what identifies the slot. If no
// name matches, the slot marked earlier stays.
void MultiPlaySystem::OnPointerEnter(engine::GameObject* hit) {
  if (!hit || !hit->transform()->parent() || Slots() < 2) return;
  const std::string parent = hit->transform()->parent()->gameObject()->name();
  if (parent == NameOf(Slots() - 2)) {
    if (BothChosen()) {
      Highlight(Slots() - 2, true);
      selectNum = Slots() - 2;
    } else {
      selectNum = kNone;
    }
    return;
  }
  for (int i = 0; i < Slots(); ++i) {
    if (NameOf(i) != parent) continue;
    // The confirm slot is marked without a highlight or a hover sound.
    if (i != ConfirmSlot()) {
      Highlight(i, true);
      if (AudioManager* a = GameInstance::AudioManager())
        a->PlaySE_2D(AudioContainerType::GameInstance, IS_GameInstance_AC_Enum::SE_Room_Hover, kVolume);
    }
    selectNum = i;
    return;
  }
}

// Chosen words keep their highlight. The marked slot is not forgotten here, which is why
// OnTriggerPress checks the pressed object again.
void MultiPlaySystem::OnPointerExit(engine::GameObject*) {
  if (selectNum == kNone || selectNum == nameNum1 || selectNum == nameNum2) return;
  Highlight(selectNum, false);
}

void MultiPlaySystem::OnTriggerPress(engine::GameObject* go) {
  if (!go) return;
  // The close button belongs to the dialog, not the picker, so it is handled before any slot is
  // looked at.
  if (go->name() == NAME_UI_CLOSE_BUTTON) {
    if (SystemDialogManager* d = systemDialogManager.get()) d->CloseDialog();
    return;
  }
  // The slot marked last may no longer be the one under the ray; a press counts only if the
  // object's parent still carries that slot's name.
  if (selectNum == kNone || !go->transform()->parent() || go->transform()->parent()->gameObject()->name() != NameOf(selectNum)) return;
  if (selectNum == ConfirmSlot()) {
    if (BothChosen()) Confirm();
    return;
  }
  const int n = static_cast<int>(nameTexts.size());
  // Slots 0 to 5 are first words. Choosing slot 4 after slot 2 turns off 2's highlight, copies 4's
  // text into the first preview and stores 4. Second words do the same with the last preview.
  if (selectNum < kFirstWords) {
    if (nameNum1 != kNone) Highlight(nameNum1, false);
    if (n >= 2 && nameTexts[n - 2]) nameTexts[n - 2]->SetText(SlotText(selectNum));
    nameNum1 = selectNum;
  } else if (selectNum < ConfirmSlot()) {
    if (nameNum2 != kNone) Highlight(nameNum2, false);
    if (n >= 1 && nameTexts[n - 1]) nameTexts[n - 1]->SetText(SlotText(selectNum));
    nameNum2 = selectNum;
  }
  // Comes after the old highlight is turned off, so pressing the same word again leaves it lit.
  Highlight(selectNum, true);
  // The confirm button opens once both words are chosen. A word can still be replaced but not
  // unset, so it stays valid until a reset.
  if (BothChosen()) {
    if (auto& confirm = nameCandidates[ConfirmSlot()]) confirm->SetActive(true);
    if (DialogButtonView* b = okButton.get()) b->ChangeState(DialogButtonView::State::Open);
  }
}

void MultiPlaySystem::Confirm() {
  if (joining) {
    engine::Debug::Log("a join is under way: the confirmation waits for it");
    return;
  }
  // Set before any network call, because the handlers for those calls ignore events while it is
  // false.
  joining = true;
  if (AudioManager* a = GameInstance::AudioManager())
    a->PlaySE_2D(AudioContainerType::MasterScene, MS_OutGame_AC_Enum::SE_Room_OK, kVolume);
  // The words are joined without a separator. Their slot numbers are sent too, along with the text
  // language, which is Japanese if there is no localize manager.
  selectNickName = SlotText(nameNum1) + SlotText(nameNum2);
  NetworkRoomManager::SetPlayerName(selectNickName);
  int language = LocalizeManager::kJapanese;
  if (auto lm = GameInstance::LocalizeManager()) language = lm->CurrentTextLanguage();
  NetworkRoomManager::SetPlayerNameData(language, nameNum1, nameNum2);
  // Without save data the player still joins, with six zeros for the avatar and 0 for the broom.
  SaveDataManager* save = GameInstance::SaveDataManager();
  std::vector<uint8_t> avatar = save ? save->GetAvatarSelectData() : std::vector<uint8_t>(6, 0);
  NetworkRoomManager::SetSelectAvatarData(avatar);
  const auto set = save ? save->GetBroomAndAccessorySet__DEBUGMODE() : std::vector<uint8_t>{};
  NetworkRoomManager::SetSelectBroomData(set.empty() ? 0 : set[0]);
  NetworkRoomManager::SetBacker(BackerCheck());
  // Three ways in: already in the lobby, go straight to a room; connected only, OnJoinedLobby goes
  // on; not connected, OnConnectedToMaster does, then OnJoinedLobby.
  if (NetworkRoomManager::GetConnected()) {
    engine::Debug::Log("接続済み");
    if (NetworkRoomManager::GetInLobby()) {
      iCurrentMap = 0;
      NetworkRoomManager::JoinRandomRoom(iCurrentMap, isTestMode);
    } else {
      NetworkRoomManager::JoinLobby();
    }
  } else {
    engine::Debug::Log("未接続");
    // Must be cleared before connecting, or OnConnectedToMaster would return without joining the
    // lobby.
    bOnStartConnect = false;
    NetworkRoomManager::ConnectToMasterServer();
  }
  if (nameSelectUI) nameSelectUI->SetActive(false);
  if (DialogButtonView* b = okButton.get()) b->ChangeState(DialogButtonView::State::Close);
}

// A connection that no confirm asked for goes no further than this.
void MultiPlaySystem::OnConnectedToMaster() {
  if (!joining || bOnStartConnect) return;
  NetworkRoomManager::JoinLobby();
}

void MultiPlaySystem::OnJoinedLobby() {
  if (!joining) return;
  iCurrentMap = 0;
  NetworkRoomManager::JoinRandomRoom(iCurrentMap, isTestMode);
}

void MultiPlaySystem::OnJoinRandomFailed(int16_t code, const std::string& message) {
  if (!joining) return;
  // No match is the normal case when no room is open: one is created with the same map and mode.
  // The join flag stays set, so the result of the creation is still handled. Other codes end the
  // join.
  if (code == NetworkRoomManager::kNoMatchCode) {
    NetworkRoomManager::CreateRandomRoom(iCurrentMap, isTestMode);
    return;
  }
  Fail(StringID::ERROR_MULTI_SERVER_NOT_CONNECTED, "random join failed (" + std::to_string(code) + ", " + net::EscapeForLog(message) + ")");
}

void MultiPlaySystem::OnCreateRoomFailed(int16_t code, const std::string& message) {
  if (!joining) return;
  Fail(StringID::ERROR_MULTI_SERVER_NOT_CONNECTED, "room creation failed (" + std::to_string(code) + ", " + net::EscapeForLog(message) + ")");
}

void MultiPlaySystem::OnJoinedRoom() {
  if (!joining) return;
  NetworkRoomManager::GetUsedTrajectoryColors(false);
  // Holds network messages back while the scene changes, so that they do not reach objects about
  // to be replaced.
  NetworkRoomManager::SetMessageQueueRunning(false);
  const char* map = iCurrentMap == 0 ? " Ombrahaven" : iCurrentMap == 1 ? " OrvyWorld" : " GiantTree";
  engine::Debug::Log("MapNum: " + std::to_string(iCurrentMap) + map);
  const SC_SceneType child = iCurrentMap == 0 ? SC_SceneType::SC_FreeFlight_01_Ombrahaven
                             : iCurrentMap == 1 ? SC_SceneType::SC_FreeFlight_02_OrvyWorld
                                                : SC_SceneType::SC_FreeFlight_03_GiantTree;
  // A load already running counts as a failure too. The room is left first, then the queue is
  // turned on again, since it was stopped above and later events need it.
  GameManager* gm = GameInstance::GameManager();
  if (!gm || gm->IsLoading) {
    // Nobody would resume the network or show the room: leave it rather than hang in it.
    NetworkRoomManager::LeaveRoom();
    NetworkRoomManager::SetMessageQueueRunning(true);
    Fail(StringID::ERROR_MULTI_SERVER_NOT_CONNECTED, "the free-flight room could not be loaded");
    return;
  }
  // The join is over once the load is requested; late service reports are then ignored.
  joining = false;
  gm->MasterSceneLoad(ISMS_SceneType::MS_NetTestInGame_ja_JP, child, true);
}

// Runs whether or not a join is under way. A full server is reported only if bOnStartConnect is
// off; other causes show the general connection error and are logged.
void MultiPlaySystem::OnDisconnected(net::DisconnectCause cause) {
  if (cause == net::DisconnectCause::ServerFull) {
    if (!bOnStartConnect) ShowDialog(StringID::ERROR_MULTI_MAX_CCU);
  } else {
    ShowDialog(StringID::ERROR_MULTI_SERVER_NOT_CONNECTED);
    engine::Debug::LogError(std::string("Error: ") + net::CauseName(cause));
  }
  joining = false;
  if (objConnecting) objConnecting->SetActive(false);
  ResetNameSelect();
}

// The player sees only the dialog's text; the reason goes to the log. Clearing the flag lets the
// player confirm again.
void MultiPlaySystem::Fail(StringID dialog, const std::string& why) {
  engine::Debug::LogWarning("online entry: " + why);
  joining = false;
  ShowDialog(dialog);
  if (objConnecting) objConnecting->SetActive(false);
  ResetNameSelect();
}

// Only whether TfDialog is set is passed on, not the transform itself. Without a dialog manager
// nothing is shown.
void MultiPlaySystem::ShowDialog(StringID id) {
  if (SystemDialogManager* d = systemDialogManager.get()) d->ShowText(id, TfDialog.get() != nullptr);
}
