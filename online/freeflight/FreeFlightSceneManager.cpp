/*
 * Runs the free-flight room from set-up to departure. SceneInit collects the references that
 * SceneStart and the later handlers work with, and Update stays idle until SceneStart has set
 * started_. Pointer events arrive with the object hit, and its named ancestors decide the action;
 * MenuPointer switches that pointer on and off and keeps isMenuUIClose, which the bullet pool
 * reads before it lets the wand shoot. Leaving runs from ReturnMyRoom through ExitRoom to the
 * LeftRoom event, whose handler loads the private room. Dispose then undoes the camera and sound
 * changes.
 */
#include "online/freeflight/FreeFlightSceneManager.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/dialog/MasterSceneDialogManager.h"
#include "core/save/SaveDataManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "core/ui/Manual.h"
#include "core/ui/UIRaycastManager.h"
#include "core/ui/UIRaycaster.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include <nlohmann/json.hpp>
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "online/NetworkRoomManager.h"
#include "online/freeflight/FreeFlightMenuUIManager.h"
#include "online/freeflight/FreeFlightPlayerModelManager.h"
#include "online/freeflight/MultiPlayBattleManager.h"
#include "online/freeflight/MultiPlayerNameList.h"
#include "online/freeflight/PlayEreaManager.h"
#include "race/racers/RaceBroomChanger.h"

ENGINE_REGISTER_COMPONENT(FreeFlightSceneManager)

namespace {
constexpr float kWindVolume = 0.5f;
constexpr float kMusicVolume = 0.5f;
// Time between the press on the dialog's OK button and the release of the player.
constexpr float kReleaseSeconds = 0.5f;
constexpr float kLeaveSeconds = 1.0f;

// Climbs depth parents: 0 gives the object itself, 1 its parent. A null start or a climb past the
// root gives null, which NameIs accepts, so callers can test names without checking first.
engine::GameObject* Ancestor(engine::GameObject* go, int depth) {
  engine::Transform* t = go ? go->transform() : nullptr;
  for (int i = 0; i < depth && t; ++i) t = t->parent();
  return t ? t->gameObject() : nullptr;
}
bool NameIs(engine::GameObject* go, const char* name) { return go && go->name() == name; }
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

void to_json(engine::Json& j, const FreeFlightSceneManager::RaceBGM& row) {
  j = engine::Json{{"sceneName", row.sceneName}, {"normalBGMName", row.normalBGMName}, {"finalLapBGMName", row.finalLapBGMName}};
}
// A key missing from the JSON leaves the member as it was, so a partial row still loads.
void from_json(const engine::Json& j, FreeFlightSceneManager::RaceBGM& row) {
  row.sceneName = j.value("sceneName", row.sceneName);
  row.normalBGMName = j.value("normalBGMName", row.normalBGMName);
  row.finalLapBGMName = j.value("finalLapBGMName", row.finalLapBGMName);
}

void FreeFlightSceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("battleManager", battleManager);
  ar("masterSceneDialogManager", masterSceneDialogManager);
  ar("mMultiPlayerNameList", mMultiPlayerNameList);
  ar("raceBGMArray", raceBGMArray);
}

// The slot is the actor number modulo ten unless another actor has the same remainder; then it is
// the lowest remainder nobody in the list has. With local 12 and actors 2 and 12, both give 2, so
// the scan from 0 returns 0. If all ten remainders are taken, the local one is returned after all.
int FreeFlightSceneManager::StartSlot(int local, const std::vector<int>& actors) {
  // The second modulo keeps a negative number in range: -3 gives -3, then 7.
  auto mod10 = [](int a) { return ((a % kStartSlots) + kStartSlots) % kStartSlots; };
  const int s = mod10(local);
  const bool clash = std::any_of(actors.begin(), actors.end(), [&](int a) { return a != local && mod10(a) == s; });
  if (!clash) return s;
  for (int j = 0; j < kStartSlots; ++j)
    if (std::none_of(actors.begin(), actors.end(), [&](int a) { return mod10(a) == j; })) return j;
  return s;
}

int FreeFlightSceneManager::PositionCheck() const {
  std::vector<int> actors;
  for (const auto& p : engine::NetworkService::PlayerList()) actors.push_back(p.actorNumber);
  return StartSlot(engine::NetworkService::LocalActorNumber(), actors);
}

// Moves the player to the child of the tagged object whose index is the slot. SceneInit must have
// set player before this; a missing object or a slot beyond the children is logged and leaves the
// player in place.
void FreeFlightSceneManager::InitPositionFlyer() {
  engine::GameObject* slots = engine::GameObject::FindWithTag("MultiPlay/StartPositions");
  const int slot = PositionCheck();
  if (!slots || slot >= slots->transform()->childCount() || !player) {
    engine::Debug::LogError("FreeFlightSceneManager: no start slot " + std::to_string(slot));
    return;
  }
  engine::Transform* t = slots->transform()->GetChild(slot);
  player->transform()->SetPositionAndRotation(t->position(), t->rotation());
  engine::Debug::Log("start slot: " + std::to_string(slot));
}

// Looks the player up by tag itself, so it can run before SceneInit fills player. If several
// changers sit on objects of this name, the last one found is used.
void FreeFlightSceneManager::InitRaceBroom() {
  engine::GameObject* p = engine::GameObject::FindWithTag("Player");
  RaceBroomChanger* changer = nullptr;
  if (p)
    for (auto* c : p->GetComponentsInChildren<RaceBroomChanger>(true))
      if (c->gameObject()->name() == "PF_RaceBroom") changer = c;
  if (changer) changer->Init(false, 0, 0, 0);
  else engine::Debug::LogWarning("FreeFlightSceneManager: the player has no \"PF_RaceBroom\"");
}

// Needs handUIRaycater, so SceneInit calls it after taking the raycaster. The wand is kept because
// MenuPointer builds the ray from it again.
void FreeFlightSceneManager::InitButtonSelectWithWand() {
  wand = engine::GameObject::Find("SM_Wand");
  if (UIRaycaster* r = handUIRaycater.get(); r && wand) r->RayCreater(wand->transform());
}

engine::Task<> FreeFlightSceneManager::SceneInit() {
  if (engine::Camera* cam = engine::Camera::main()) cam->farClipPlane = 5000;
  InitRaceBroom();
  if (UIRaycastManager* rm = GameInstance::UIRaycastManager()) handUIRaycater = rm->DominantHandRaycaster;
  inputManager = GameInstance::InputManager().get();
  if (engine::GameObject* menu = engine::GameObject::Find("PF_FreeFlightMenuUIManager")) {
    menuUIManager = menu->GetComponent<FreeFlightMenuUIManager>();
    if (FreeFlightMenuUIManager* m = menuUIManager.get()) m->PlayerNickName(engine::NetworkService::LocalPlayer());
  }
  // InitPositionFlyer moves this object, so it has to be found first.
  player = engine::GameObject::FindWithTag("Player");
  InitPositionFlyer();
  if (MasterSceneDialogManager* d = masterSceneDialogManager.get()) d->Init();
  InitButtonSelectWithWand();
  if (AudioManager* a = GameInstance::AudioManager()) {
    a->PlayAmbient(AudioContainerType::MasterScene, kWindClip, kWindVolume);
    // The wind clip is started once here and silenced at once; from then on UpdateWindNoise
    // changes only its volume.
    a->SetAmibientVolume(AudioContainerType::MasterScene, kWindClip, 0);
  }
  co_return;
}

void FreeFlightSceneManager::SceneStart() {
  NetworkRoomManager::SetMessageQueueRunning(true);
  engine::NetworkService::SetSendRate(10);
  engine::NetworkService::SetSerializationRate(9);
  if (engine::Camera* cam = engine::Camera::main()) {
    // The old near plane is kept for Dispose, which puts it back on the main camera.
    nearClipNum = cam->nearClipPlane;
    cam->nearClipPlane = 0.1f;
  }
  // The returned object is kept because ReturnMyRoom needs its model manager to send the leave
  // calls.
  freeFlightPlayerModel = NetworkRoomManager::InstantiateObject(kAvatarResource, transform()->position(), engine::Quaternion::identity());
  if (!freeFlightPlayerModel) engine::Debug::LogError("FreeFlightSceneManager: the avatar was not created");
  if (MultiPlayBattleManager* bm = battleManager.get()) {
    bm->Init();
    bm->GameStart();
  }
  if (MasterSceneDialogManager* d = masterSceneDialogManager.get()) {
    engine::Ref<FreeFlightSceneManager> self(this);
    // The callback holds a Ref and tests it, so closing the dialog after this manager has gone
    // does nothing.
    auto closed = [self] {
      if (self) self->TutorialVideoClear();
    };
    SaveDataManager* save = GameInstance::SaveDataManager();
    // A player who has finished the tutorial gets text alone; otherwise, or when there is no save
    // manager, the video is shown too. Closing either dialog ends in TutorialVideoClear.
    if (save && save->IsMultiPlayTutorialClear()) d->ShowText(StringID::MULTI_LOGIN_MESSAGE, true, nullptr, closed);
    else d->ShowTextAndVideo(StringID::MULTI_LOGIN_MESSAGE, 0, nullptr, closed, false, false, false);
  }
  // While this is false the bullet pool ignores the trigger, so the wand stays quiet until
  // MenuPointer(false) is called.
  isMenuUIClose = false;
  if (AudioManager* a = GameInstance::AudioManager()) a->PlayBGM(AudioContainerType::Scene, 0, kMusicVolume, 1.0f);
  if (player) {
    magicBroomMove = player->GetComponentInChildren<MagicBroomMove>(true);
    playerStatus = player->GetComponentInChildren<PlayerStatus>(true);
  }
  if (MagicBroomMove* m = magicBroomMove.get()) m->isRaceStart = true;
  if (UIRaycaster* r = handUIRaycater.get()) {
    // The ray stays off until MenuPointer(true) turns it on. The mask 37 is 1 + 4 + 32, the bits
    // of layers 0, 2 and 5.
    r->EnableUpdateRaycasting(false);
    r->LayerMask = kPointerLayers;
  }
  engine::Ref<FreeFlightSceneManager> self(this);
  // Shared by the entered and left events: both redraw the name list and differ only in the logged
  // word.
  auto refresh = [self](const engine::NetworkPlayer& p, const char* what) {
    if (!self) return;
    if (MultiPlayerNameList* l = self->mMultiPlayerNameList.get()) l->UpdatePlayerName();
    engine::Debug::Log(std::string(what) + std::to_string(p.actorNumber));
  };
  NetworkRoomManager::PlayerEnteredRoom().Add([refresh](const engine::NetworkPlayer& p) { refresh(p, "entered: ");
  }).AddTo(*this);
  NetworkRoomManager::PlayerLeftRoom().Add([refresh](const engine::NetworkPlayer& p) { refresh(p, "left: "); }).AddTo(*this);
  // The normal way home: ExitRoom asks to leave, and the scene changes only when this event
  // reports that the room has been left.
  NetworkRoomManager::LeftRoom().Add([] {
    if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(false);
  }).AddTo(*this);
  NetworkRoomManager::LeftLobby().Add([] { engine::Debug::LogError("LeftLobby"); }).AddTo(*this);
  // A lost connection is shown, then the player goes home.
  NetworkRoomManager::Disconnected().Add([self](net::DisconnectCause cause) {
    engine::Debug::LogError(std::string("Error: ") + net::CauseName(cause));
    if (!self) return;
    // Captures nothing, so the dialog can call it even if this manager is gone by then. Without a
    // dialog manager it runs at once, so the player still gets home.
    auto home = [] {
      if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(false);
    };
    if (MasterSceneDialogManager* d = self->masterSceneDialogManager.get()) {
      d->ShowText(StringID::ERROR_MULTI_SERVER_NOT_CONNECTED, true, nullptr, home);
    } else {
      home();
    }
  }).AddTo(*this);
  if (UIRaycaster* r = handUIRaycater.get()) {
    r->AddOnTriggerDownEvent([self](engine::GameObject* hit) { if (self) self->OnTriggerDown(hit); }, this);
    r->AddOnRaycastEnterEvent([self](engine::GameObject* hit) { if (self) self->OnRayEnter(hit); }, this);
    r->AddOnRaycastExitEvent([self](engine::GameObject* hit) { if (self) self->OnRayExit(hit); }, this);
  }
  // Claimed only in debug builds, the same builds in which Update reads the key.
  if (engine::Application::IsDebugBuild()) f10_ = engine::Keyboard::Claim(engine::KeyCode::F10);
  // Set last, so Update does not run against references that are still being filled.
  started_ = true;
}

// Fills menuUIManager from the object hit when SceneInit found no menu. Once it is set, later hits
// leave it alone.
void FreeFlightSceneManager::TakeMenuFrom(engine::GameObject* hit, int depth) {
  if (menuUIManager) return;
  if (engine::GameObject* a = Ancestor(hit, depth)) menuUIManager = a->GetComponent<FreeFlightMenuUIManager>();
}

// Handles a trigger press on the object under the ray. Each button is known by the name of an
// ancestor at a fixed height: the parent for most, two levels up for the manual's cancel button
// and three for the dialog's OK button. Changing the depth of a button's hierarchy or renaming it
// therefore breaks its action without any error.
void FreeFlightSceneManager::OnTriggerDown(engine::GameObject* hit) {
  if (!hit) return;
  TakeMenuFrom(hit, 3);
  FreeFlightMenuUIManager* menu = menuUIManager.get();
  engine::GameObject* parent = Ancestor(hit, 1);
  if (NameIs(parent, "ReturnMyRoom")) ReturnMyRoom();
  if (NameIs(parent, "StayFreeFlight") && menu) menu->StayFreeFlight();
  if (NameIs(Ancestor(hit, 3), "DialogOKButton")) {
    isStart = true;
    engine::Ref<FreeFlightSceneManager> self(this);
    // The press releases the player only after half a second, and the Ref covers the case that the
    // manager goes away in between.
    engine::Tweens::DelayedCall(kReleaseSeconds, [self] {
      if (self) self->PlayerCanMove();
    }, true)->SetLink(gameObject());
  }
  if (NameIs(parent, "PF_UI_ToManualButton") && menu) menu->ShowManual();
  if (NameIs(Ancestor(hit, 2), "CancelButtonInManual") && menu && menu->manual) menu->manual->Hide();
}

// Shows the highlight of the button the ray has come onto; OnRayExit takes the same names and
// hides it again, so a new button needs an entry in both.
void FreeFlightSceneManager::OnRayEnter(engine::GameObject* hit) {
  if (!hit) return;
  TakeMenuFrom(hit, 2);
  FreeFlightMenuUIManager* menu = menuUIManager.get();
  engine::GameObject* parent = Ancestor(hit, 1);
  if (!menu) return;
  if (NameIs(parent, "ReturnMyRoom")) Show(menu->btnReturnMyroomOnImage, true);
  if (NameIs(parent, "StayFreeFlight")) Show(menu->btnStayFreeFlightOnImage, true);
  if (NameIs(parent, "PF_UI_ToManualButton")) menu->btnToManual(true);
}

void FreeFlightSceneManager::OnRayExit(engine::GameObject* hit) {
  if (!hit) return;
  TakeMenuFrom(hit, 2);
  FreeFlightMenuUIManager* menu = menuUIManager.get();
  engine::GameObject* parent = Ancestor(hit, 1);
  if (!menu) return;
  if (NameIs(parent, "ReturnMyRoom")) Show(menu->btnReturnMyroomOnImage, false);
  if (NameIs(parent, "StayFreeFlight")) Show(menu->btnStayFreeFlightOnImage, false);
  if (NameIs(parent, "PF_UI_ToManualButton")) menu->btnToManual(false);
}

// Call it whenever the menu opens or closes. The flag is set before the raycaster is checked, so
// shooting is blocked or allowed correctly even when there is no pointer. Opening also builds the
// ray from the wand again.
void FreeFlightSceneManager::MenuPointer(bool isMenuActive) {
  UIRaycaster* r = handUIRaycater.get();
  isMenuUIClose = !isMenuActive;
  if (!r) return;
  r->EnableUpdateRaycasting(isMenuActive);
  if (isMenuActive && wand) r->RayCreater(wand->transform());
}

// The count takes in the local player, so 2 or more means there is someone to send volleys to.
bool FreeFlightSceneManager::OhterPlayerCheck() const { return NetworkRoomManager::GetPlayerList().size() > 1; }

void FreeFlightSceneManager::ReturnMyRoom() {
  // A second press while leaving would give the trail colour back twice.
  if (leaving_) {
    engine::Debug::Log("ReturnMyRoom: already leaving");
    return;
  }
  leaving_ = true;
  engine::Debug::Log("ReturnMyRoom");
  // The model manager is fetched only now, from the avatar made in SceneStart. If there is none,
  // the leave calls are skipped and the room is still left.
  if (freeFlightPlayerModel) freeFlightPlayerModelManager = freeFlightPlayerModel->GetComponent<FreeFlightPlayerModelManager>();
  if (FreeFlightPlayerModelManager* m = freeFlightPlayerModelManager.get()) m->ExitPlayer();
  engine::Ref<FreeFlightSceneManager> self(this);
  // ExitPlayer's calls need the room, so leaving it waits a second for them to go out.
  engine::Tweens::DelayedCall(kLeaveSeconds, [self] {
    if (self) self->ExitRoom();
  }, true)->SetLink(gameObject());
}

// Runs when the intro dialog closes. The tutorial is marked as done only once, which makes the
// next visit show text without the video.
void FreeFlightSceneManager::TutorialVideoClear() {
  if (SaveDataManager* save = GameInstance::SaveDataManager(); save && !save->IsMultiPlayTutorialClear()) save->ClearMultiPlayTutorial();
  if (FreeFlightMenuUIManager* m = menuUIManager.get()) m->InitDialogClose();
}

void FreeFlightSceneManager::PlayerCanMove() {
  if (PlayerStatus* s = playerStatus.get()) s->isForcedStop = false;
}

void FreeFlightSceneManager::ExitRoom() { NetworkRoomManager::LeaveRoom(); }

// Sets the wind's volume from the broom's speed each frame. With the trigger of the other hand
// released and speedCoef at 0.8, the volume is 0.8 and playerSpeed remembers it. When the trigger
// is pressed or the speed is zero, playerSpeed falls by one per second, so that wind fades out in
// 0.8 seconds.
void FreeFlightSceneManager::UpdateWindNoise() {
  AudioManager* a = GameInstance::AudioManager();
  InputManager* in = inputManager.get();
  MagicBroomMove* move = magicBroomMove.get();
  PlayerStatus* status = playerStatus.get();
  if (!a || !in || !move || !status) return;
  if (!isStart) a->SetAmibientVolume(AudioContainerType::MasterScene, kWindClip, 0);
  if (!in->nonDominantTriggerPress && move->speedCoef > 0) {
    a->SetAmibientVolume(AudioContainerType::MasterScene, kWindClip, move->speedCoef);
    playerSpeed = move->speedCoef;
  } else {
    playerSpeed -= engine::Time::deltaTime();
    // playerSpeed goes on falling below zero, so the volume is held at 0 here; the next frame with
    // speed sets it afresh. A forced stop cuts the fade short.
    const bool silent = playerSpeed < 0 || status->isForcedStop;
    a->SetAmibientVolume(AudioContainerType::MasterScene, kWindClip, silent ? 0 : playerSpeed);
  }
}

void FreeFlightSceneManager::Update() {
  if (!started_) return;
  UpdateWindNoise();
  if (!engine::Application::IsDebugBuild()) return;
  if (engine::Keyboard::GetKey(engine::KeyCode::LeftShift) && engine::Keyboard::GetKeyDown(engine::KeyCode::L))
    engine::Debug::Log("Total Player: " + std::to_string(NetworkRoomManager::GetPlayerList().size()));
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::F10)) GoMyRoom();
}

// Undoes what outlasts the scene: the near plane, the wind and the turn of the player object's
// first child. The play area manager is looked up by name here because nothing earlier sets it.
void FreeFlightSceneManager::Dispose() {
  if (engine::Camera* cam = engine::Camera::main()) cam->nearClipPlane = nearClipNum;
  if (AudioManager* a = GameInstance::AudioManager()) a->StopAmbient(AudioContainerType::MasterScene, kWindClip);
  if (engine::GameObject* go = engine::GameObject::Find("PlayEreaManager")) playEreaManager = go->GetComponent<PlayEreaManager>();
  if (PlayEreaManager* p = playEreaManager.get()) p->ExitMulti();
  if (GameManager* gm = GameInstance::GameManager(); gm && gm->PlayerObject && gm->PlayerObject->transform()->childCount() > 0)
    gm->PlayerObject->transform()->GetChild(0)->SetLocalEulerAngles({0, 0, 0});
}

// The F10 route loads the private room directly, without ReturnMyRoom's leave calls or its delay.
void FreeFlightSceneManager::GoMyRoom() {
  if (GameManager* gm = GameInstance::GameManager()) gm->MyRoomSceneLoad(false);
}

// Looks for the row named after the current child scene; the first match wins. No game manager or
// no match gives an empty name, on which PlayNormalBGM leaves the current music alone.
std::string FreeFlightSceneManager::GetNormalBGMName() const {
  GameManager* gm = GameInstance::GameManager();
  if (!gm) return "";
  const std::string child(engine::EnumName(gm->currentChildSceneType));
  for (const auto& row : raceBGMArray)
    if (row.sceneName == child) return row.normalBGMName;
  return "";
}

void FreeFlightSceneManager::PlayNormalBGM() {
  const std::string name = GetNormalBGMName();
  if (AudioManager* a = GameInstance::AudioManager(); a && !name.empty()) a->PlayBGM(AudioContainerType::Scene, name, kMusicVolume, 1.0f);
}
