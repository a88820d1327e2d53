/*
 * Runs one battle player on every client, either as the owner's copy, which reads local input, or
 * as a remote copy, which follows the stream. OnCreated settles the role once and wires up the
 * scene; Start then reads the settings, builds the draw table and adds the partner. The owner's
 * Update turns input into requests to the scene manager, and OnNetworkSerialize carries pose, item
 * and buff to the remote copies. Round events are sent by the RPC methods and arrive in
 * OnNetworkCall, which checks the sender, and any values it uses, before state changes.
 */
#include "online/battle/PlayerSyncController.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioManager.h"
#include "core/masterdata/ItemLot.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/SpreadsheetReader.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "flight/effects/BuffEffectManager.h"
#include "flight/magic/MagicGageManager.h"
#include "flight/magic/PlayerMagicManager.h"
#include "flight/move/MagicBroomMove.h"
#include "flight/respawn/PlayerStatus.h"
#include "flight/status/FlightStatusManager.h"
#include "race/hud/PlayerStatusUIManager.h"
#include "online/battle/BattleWire.h"
#include "online/battle/MultiBattleLockOnManager.h"
#include "online/battle/MultiBattleMagicBulletManager.h"
#include "online/battle/MultiBattleMiniMapUI.h"
#include "online/battle/MultiBattlePartner.h"
#include "online/battle/MultiBattleSceneManager.h"
#include "online/battle/NetworkAttackObject.h"
#include "online/battle/PlayerUIController.h"

ENGINE_REGISTER_COMPONENT(PlayerSyncController)

using engine::Debug;
using engine::NetworkService;

namespace {

constexpr const char* kPartnerTemplate = "templates/online/PF_MultiBattlePartner";

engine::GameObject* Rig() {
  // The game manager's player object wins; the tag search serves when there is no manager or it
  // holds no player.
  if (GameManager* gm = GameInstance::GameManager())
    if (gm->PlayerObject) return gm->PlayerObject.get();
  return engine::GameObject::FindWithTag("Player");
}

engine::Transform* MainCamera() {
  auto* cam = engine::Camera::main();
  return cam ? cam->transform() : nullptr;
}

}  // namespace

void PlayerSyncController::Fields(engine::Archive& ar) {
  ar("nameText", nameText);
  ar("avatarObject", avatarObject);
  ar("playerUIController", playerUIController);
  ar("playerColliderObject", playerColliderObject);
  ar("buffEffectManager", buffEffectManager);
  multiBattleSettings.Fields(ar);
}

bool PlayerSyncController::IsOwnerCopy() const { return networkView && networkView->IsMine(); }
// Gives -1 while there is no network view, which is also the case before OnCreated has run.
int PlayerSyncController::OwnerActorNr() const { return networkView ? networkView->ownerActorNr() : -1; }

// Ids 1 to 4 have a colour of their own; any other id, such as 0 or 5, falls back to grey.
engine::Color PlayerSyncController::GetColor(int id) {
  switch (id) {
    case 1: return {1, 0, 0, 1};
    case 2: return {0, 0, 1, 1};
    case 3: return {0, 1, 0, 1};
    case 4: return {1, 0.92156863f, 0.015686275f, 1};
    default: return {0.5f, 0.5f, 0.5f, 1};
  }
}

engine::GameObject* PlayerSyncController::Broom() const {
  if (!magicBroomMove) return nullptr;
  return magicBroomMove->gameObject();
}

void PlayerSyncController::SetForcedStop(bool stop) {
  // The hold is the broom's: the rig that carries the head and hands has no status of its own.
  engine::GameObject* broom = Broom();
  PlayerStatus* status = broom ? broom->GetComponent<PlayerStatus>() : nullptr;
  // Used when there is no broom or the broom has no status. If neither object has one, the call
  // does nothing.
  if (!status && playerObject) status = playerObject->GetComponent<PlayerStatus>();
  if (status) status->isForcedStop = stop;
}

void PlayerSyncController::OnCreated() {
  // Start calls this again if it has already run, and a second pass would add the hp and state
  // watches twice.
  if (created_) return;
  created_ = true;
  networkView = GetComponent<engine::NetworkView>();
  Debug::Log("PlayerSyncController created: " + name());
  multiBattleSceneManager = engine::FindObjectOfType<MultiBattleSceneManager>();
  if (IsOwnerCopy()) {
    playerObject = Rig();
    engine::Transform* cam = MainCamera();
    // From here on the collider is no longer a child of this object, so OnDestroy has to remove it
    // separately. The same goes for the panel moved under the camera below.
    if (playerColliderObject && playerObject) playerColliderObject->transform()->SetParent(playerObject->transform(), false);
    if (playerUIController && cam) playerUIController->transform()->SetParent(cam, false);
    // Only the owner's copy watches hp, so a death is announced by one client and not once by
    // every copy.
    hpWatch_ = hpReactiveProperty.Subscribe([this](const int& hp) {
      if (hp > 0) return;
      Debug::Log("Hp == 0");
      Send("PlayerDead", net::RpcTarget::All);
    });
    hpWatch_.AddTo(*this);
    PlayerStatusUIManager::IsSinglePlayMode = false;
    magicGageManager = engine::FindObjectOfType<MagicGageManager>();
    playerMagicManager = engine::FindObjectOfType<PlayerMagicManager>();
    if (multiBattleSceneManager) multiBattleSceneManager->SetMiniMapPlayer(this, MultiBattleMiniMapUI::IconType::PLAYER);
    multiBattleLockOnManager = engine::FindObjectOfType<MultiBattleLockOnManager>();
    if (multiBattleLockOnManager) multiBattleLockOnManager->Init(playerObject.get());
    multiBattleMagicBulletManager = engine::FindObjectOfType<MultiBattleMagicBulletManager>();
    if (multiBattleMagicBulletManager) multiBattleMagicBulletManager->Init(playerObject.get(), magicGageManager.get());
    flightStatusManager = engine::FindObjectOfType<FlightStatusManager>();
    if (buffEffectManager) buffEffectManager->SetActive(false);
    magicBroomMove = engine::FindObjectOfType<MagicBroomMove>();
    // The watch below reports changes from now on, so the state that already holds is applied here
    // first. No manager counts as not playing, and the player is held.
    if (!multiBattleSceneManager || multiBattleSceneManager->CurrentState() != MultiBattleState::Play) SetForcedStop(true);
    stateWatch_ = MultiBattleSceneManager::StateChanged().Add([this](MultiBattleState s) {
      // Any other state leaves the hold as it is.
      if (s == MultiBattleState::Wait || s == MultiBattleState::Result) SetForcedStop(true);
      else if (s == MultiBattleState::Play) SetForcedStop(false);
    });
    stateWatch_.AddTo(*this);
    if (engine::Application::IsDebugBuild()) {
      for (auto k : {engine::KeyCode::W, engine::KeyCode::A, engine::KeyCode::S, engine::KeyCode::D, engine::KeyCode::L,
                     engine::KeyCode::Space, engine::KeyCode::R})
        keys_.push_back(engine::Keyboard::Claim(k));
    }
  } else {
    // A remote copy has no rig on this client. Its collider object stands in as playerObject, and
    // that is what Update moves to the streamed pose.
    playerObject = playerColliderObject;
    if (playerUIController) playerUIController->SetEnabled(false);
    if (multiBattleSceneManager) multiBattleSceneManager->SetMiniMapPlayer(this, MultiBattleMiniMapUI::IconType::NPC);
  }
  // Done last, when the references for either role are already set, so the manager gets a
  // controller it can use at once.
  if (multiBattleSceneManager) multiBattleSceneManager->SetPlayerController(this);
}

void PlayerSyncController::Start() {
  // Must come first: the steps below need the network view, the scene manager and playerObject
  // that it finds.
  OnCreated();
  Debug::Log("PlayerSyncController Start");
  ReadMultiBattleSettings();
  RebuildItemDrawTable();
  AddPartner();
}

void PlayerSyncController::ReadMultiBattleSettings() {
  using engine::SpreadsheetReader;
  // When the sheet cannot be read, the settings loaded through Fields stay in force.
  if (SpreadsheetReader::CannotRead(SpreadsheetReader::Access::Public)) return;
  // The answer may come after this player object has gone (a leaver); it is then dropped.
  engine::Ref<PlayerSyncController> self(this);
  SpreadsheetReader::PublicRead(multiBattleSettings.associatedSheet, multiBattleSettings.associatedWorksheet,
                                [self](const engine::Worksheet& sheet) {
                                  if (auto* p = self.get()) p->UpdateMultiBattleSettings(sheet);
                                });
}

void PlayerSyncController::UpdateMultiBattleSettings(const engine::Worksheet& sheet) {
  multiBattleSettings.UpdateStats(sheet);
  // The manager is given the new settings through a scene reset, so an answer that arrives late
  // also resets the scene.
  if (multiBattleSceneManager) multiBattleSceneManager->SceneReset(multiBattleSettings);
}

void PlayerSyncController::RebuildItemDrawTable() {
  itemDrawTable.clear();
  itemDrawTable[ItemType::Bomb] = multiBattleSettings.bombSelectPer;
  itemDrawTable[ItemType::Laser] = multiBattleSettings.laserSelectPer;
  // Table and sum belong together and must be rebuilt together: rates of 60 and 40 give a sum of
  // 100, and a changed rate without a new sum would no longer fit it.
  itemDrawTableSum = multiBattleSettings.bombSelectPer + multiBattleSettings.laserSelectPer;
}

void PlayerSyncController::AddPartner() {
  const engine::Prefab* prefab = engine::Prefab::Load(kPartnerTemplate);
  if (!prefab) {
    Debug::LogWarning(std::string("no partner template ") + kPartnerTemplate);
    return;
  }
  // Starts at the player's place, which for the owner is the rig; this object's own position is
  // used only when there is no player object.
  engine::Vector3 at = playerObject ? playerObject->transform()->position() : transform()->position();
  engine::GameObject* go = engine::Instantiate(*prefab, at, engine::Quaternion::identity());
  auto* p = go->GetComponent<MultiBattlePartner>();
  if (!p) return;
  partner = p;
  engine::GameObject* target = playerObject.get();
  if (IsOwnerCopy()) {
    // The owner's partner gets DummyBroom as its target if the scene has one, else the rig. Remote
    // partners keep the remote player object.
    if (engine::GameObject* dummy = engine::GameObject::Find("DummyBroom")) target = dummy;
  }
  std::vector<MultiBattleEnemy*> ghosts;
  // Ghosts may have appeared before this player did, so those alive now are handed over at the
  // start. Without a manager the list is empty.
  if (multiBattleSceneManager) ghosts = multiBattleSceneManager->LiveEnemies();
  p->Init(this, target, target, IsOwnerCopy(), ghosts);
  p->StartMove();
}

void PlayerSyncController::AttackRequests() {
  InputManager* input = GameInstance::InputManager();
  const bool grip = input && input->dominantGripPress;
  const bool trigger = input && input->dominantTriggerPress;
  auto request = [this](int type) {
    if (!multiBattleSceneManager || !playerObject) return;
    multiBattleSceneManager->AttackObjectRequest(NetworkService::LocalActorNumber(), type, playerObject->transform()->position());
  };
  if (multiBattleLockOnManager) {
    // Passed on every frame, released or pressed, so that the lock-on manager also sees the grip
    // let go.
    multiBattleLockOnManager->isInputLockOnTrigger = grip;
    if (grip && multiBattleLockOnManager->isFire) {
      if (auto* audio = GameInstance::AudioManager().get())
        audio->PlaySE_2D(AudioContainerType::MasterScene, "SE_MPBattle_Homing", 0.5f);
      // Cleared along with the request, so one ready volley gives one request even while the grip
      // stays down. The wand bullet below follows the same rule with the trigger.
      multiBattleLockOnManager->isFire = false;
      request(static_cast<int>(NetworkAttackObject::AttackType::LockOn));
    }
  }
  if (multiBattleMagicBulletManager) {
    multiBattleMagicBulletManager->isInputMagicBulletTrigger = trigger;
    if (trigger && multiBattleMagicBulletManager->isFire) {
      multiBattleMagicBulletManager->isFire = false;
      request(static_cast<int>(NetworkAttackObject::AttackType::MagicBullet));
    }
  }
  if (engine::Application::IsDebugBuild() && playerObject) {
    engine::Transform* t = playerObject->transform();
    // Scaled by the frame time so that the pace does not depend on the frame rate: 50 frames of
    // 0.02 s move as far as 100 frames of 0.01 s.
    const float step = kDebugMoveSpeed * engine::Time::deltaTime();
    if (engine::Keyboard::GetKey(engine::KeyCode::W)) t->SetPosition(t->position() + t->forward() * step);
    if (engine::Keyboard::GetKey(engine::KeyCode::S)) t->SetPosition(t->position() - t->forward() * step);
    if (engine::Keyboard::GetKey(engine::KeyCode::D)) t->SetPosition(t->position() + t->right() * step);
    if (engine::Keyboard::GetKey(engine::KeyCode::A)) t->SetPosition(t->position() - t->right() * step);
    const bool shift = engine::Keyboard::GetKey(engine::KeyCode::LeftShift) || engine::Keyboard::GetKey(engine::KeyCode::RightShift);
    if (shift && engine::Keyboard::GetKeyDown(engine::KeyCode::L)) request(static_cast<int>(NetworkAttackObject::AttackType::Laser));
  }
}

void PlayerSyncController::Update() {
  // Before OnCreated there is no network view, and IsOwnerCopy would answer false for the owner
  // too, sending it down the remote branch.
  if (!created_) return;
  if (!IsOwnerCopy()) {
    if (buffEffectManager)
      if (auto* fx = buffEffectManager->GetComponent<BuffEffectManager>()) fx->BuffUpdate(static_cast<FlightBuffStatus>(currentBuffStatus));
    // The last accepted pose is set as it is, without smoothing. When an update is lost or
    // refused, the player stays at the former one.
    if (playerObject) playerObject->transform()->SetPositionAndRotation(networkPosition, networkRotation);
    return;
  }
  AttackRequests();
  // Stands before the Play check below, because the master has to start a round or reset the scene
  // from other states as well.
  if (NetworkService::IsMasterClient() && multiBattleSceneManager) {
    InputManager* input = GameInstance::InputManager();
    const bool debug = engine::Application::IsDebugBuild();
    if ((input && input->nonDominantButtonOneDown) || (debug && engine::Keyboard::GetKeyDown(engine::KeyCode::Space)))
      multiBattleSceneManager->RoundStart();
    if ((input && input->nonDominantButtonTwoDown) || (debug && engine::Keyboard::GetKeyDown(engine::KeyCode::R)))
      multiBattleSceneManager->SceneReset();
  }
  // Outside Play, item and buff keep their last values and go on being streamed, until InitState
  // clears the item.
  if (!multiBattleSceneManager || multiBattleSceneManager->CurrentState() != MultiBattleState::Play) return;
  currentSetItem = playerMagicManager && playerMagicManager->isIhaveItem ? playerMagicManager->hasItemID : 0;
  if (playerUIController) {
    // The difference is divided by 1000 for the panel and the remainder is cut off: a roundMaxTime
    // of 180000 with 30500 gone leaves 149500, shown as 149.
    const int left = static_cast<int>(multiBattleSettings.roundMaxTime) - multiBattleSceneManager->GetRoundTime();
    playerUIController->SetPlayUI(left / 1000, currentSetItem);
  }
  if (flightStatusManager) currentBuffStatus = static_cast<int>(flightStatusManager->buffStatuses[0]);
}

void PlayerSyncController::OnDestroy() {
  // The collider and panel live under the rig and the camera on the owner's client.
  if (playerColliderObject && playerColliderObject->transform()->parent() != transform())
    engine::Object::Destroy(playerColliderObject.get());
  if (playerUIController && playerUIController->transform()->parent() != transform())
    engine::Object::Destroy(playerUIController->gameObject());
  // The partner was created as an object of its own and would stay in the scene without this.
  if (partner) engine::Object::Destroy(partner->gameObject());
}

void PlayerSyncController::RecieveDamage(NetworkAttackObject& attackObject) {
  if (!IsOwnerCopy()) return;
  if (engine::Time::unscaledTime() - recieveDamageNum < invincibleTimeNum) {
    Debug::Log("無敵時間!!");
    return;
  }
  if (attackObject.OwnerActorNr() == NetworkService::LocalActorNumber() || HpNum() < 0) return;
  Debug::Log(name() + " Recieve Damae ! damage = " + std::to_string(attackObject.Damege));
  Debug::Log("ここのダメージ処理はいったんキャンセル中！");
}

void PlayerSyncController::AddMP(float mp) {
  // The gauge found in OnCreated is the local player's, so a call on a remote copy must not fill
  // it.
  if (!IsOwnerCopy()) return;
  Debug::Log("Add MP " + engine::ToText(mp));
  if (magicGageManager) magicGageManager->magicPoint += mp;
}

void PlayerSyncController::AddScore(int ownerActorNr, int enemyId) {
  // The master counts the kill itself when the ghost dies, so nothing is reported here.
  (void)ownerActorNr;
  (void)enemyId;
}

// The method name travels as text and is compared as text in OnNetworkCall, so a name must be
// changed at both ends. Without a network view nothing is sent.
void PlayerSyncController::Send(const char* method, net::RpcTarget target, std::vector<net::Value> args, bool keepLast) {
  if (networkView) networkView->RPC(kComponent, method, target, std::move(args), keepLast);
}

// These senders change nothing themselves. The call also comes back to the sending client, and
// each copy changes its state in OnNetworkCall, which accepts the calls up to CountDownStart only
// from the master client.
void PlayerSyncController::RPCInitState(int id) { Send("InitState", net::RpcTarget::All, {int32_t{id}}); }
void PlayerSyncController::RPCSetUIType(MultiBattleState state) { Send("SetUIType", net::RpcTarget::All, {static_cast<int32_t>(state)}); }
void PlayerSyncController::RPCSetTotalData(const std::string& text) { Send("SetTotalData", net::RpcTarget::All, {text}); }
// Only the last round's result stays buffered for later joiners.
void PlayerSyncController::RPCSetResultData(const std::string& text) { Send("SetResultData", net::RpcTarget::AllBuffered, {text}, true); }
void PlayerSyncController::RPCSetScoreData(int score, int totalScore) {
  Send("SetScoreData", net::RpcTarget::All, {int32_t{score}, int32_t{totalScore}});
}
void PlayerSyncController::RPCSetPosition(engine::Vector3 position) { Send("SetPosition", net::RpcTarget::All, {battlewire::ToWire(position)}); }
void PlayerSyncController::RPCCountDownStart(int sec) { Send("CountDownStart", net::RpcTarget::All, {int32_t{sec}}); }
void PlayerSyncController::RPCItemPickup() { Send("ItemPickup", net::RpcTarget::AllBuffered); }

// Puts every copy back to its starting state: an id of 2 gives the name Player_2, 3 hp and no
// attackers, and paints a remote avatar blue. The part after that depends on whose copy it is.
void PlayerSyncController::InitState(int id) {
  Debug::Log("SyncState ,id = " + std::to_string(id));
  const std::string label = "Player_" + std::to_string(id);
  gameObject()->SetName(label);
  if (nameText) nameText->SetText(label);
  PlayerIdNum = id;
  hpReactiveProperty.SetValue(3);
  attackOwnerIdList.clear();
  if (IsOwnerCopy()) {
    // Written by the owner's copy alone, so that a client publishes its own actor number and not
    // that of a remote player it shows.
    NetworkService::SetLocalPlayerProperties({{"PlayerOwnerActorNr", int32_t{OwnerActorNr()}}});
    if (avatarObject) avatarObject->SetActive(false);
    currentSetItem = 0;
    if (playerUIController) playerUIController->SetPlayUI(static_cast<int>(multiBattleSettings.roundMaxTime) / 1000, 0);
    // Built again because a sheet that was read after Start may have changed the rates.
    RebuildItemDrawTable();
  } else {
    if (avatarObject) {
      avatarObject->SetActive(true);
      if (auto* r = avatarObject->GetComponentInChildren<engine::Renderer>(true))
        if (auto m = r->material()) m->SetColor("_Color", GetColor(id));
    }
    if (playerUIController) playerUIController->gameObject()->SetActive(false);
  }
}

void PlayerSyncController::SetPosition(engine::Vector3 position) {
  // Only the owner moves itself; the other clients get the new place through the stream.
  if (!IsOwnerCopy()) return;
  // Broom and rig are separate objects and both have to move, or the rider would be left apart
  // from the broom.
  if (engine::GameObject* broom = Broom()) broom->transform()->SetPosition(position);
  if (playerObject) {
    playerObject->transform()->SetPosition(position);
    // Turns the player towards the world origin. At the origin itself there is no direction to
    // look in, so the rotation is kept.
    if (engine::Vector3::Distance(position, engine::Vector3{}) > 1e-4f) playerObject->transform()->LookAt(engine::Vector3{}, engine::Vector3::up());
  }
}

// The result tells whether the name belongs to this component, not whether the call was carried
// out: a refused call also gives true. Only an unknown name gives false.
bool PlayerSyncController::OnNetworkCall(std::string_view method, const std::vector<net::Value>& args, const engine::NetworkCallInfo& info) {
  const std::string m(method);
  // What only the master client may say to a player.
  auto master = [&]() {
    if (battlewire::FromMaster(info)) return true;
    battlewire::Refused(m, info);
    return false;
  };
  auto bad = [&]() {
    battlewire::Refused(m + " with bad values", info);
    return true;
  };
  if (m == "InitState") {
    int id = 0;
    // The id ends up in the name and colour, so it has to lie between 1 and kMaxPlayers; 0 is
    // refused before the sender is even looked at.
    if (!battlewire::Int(args, 0, id) || id < 1 || id > MultiBattleSceneManager::kMaxPlayers) return bad();
    if (master()) InitState(id);
    return true;
  }
  if (m == "SetUIType") {
    int s = 0;
    if (!battlewire::Int(args, 0, s) || s < static_cast<int>(MultiBattleState::None) || s > static_cast<int>(MultiBattleState::Result)) return bad();
    // The sender is tested first, so a call from the wrong client is reported on every copy, not
    // only on the owner's.
    if (master() && IsOwnerCopy() && playerUIController) playerUIController->SetUIPanel(static_cast<MultiBattleState>(s));
    return true;
  }
  if (m == "SetTotalData" || m == "SetResultData") {
    std::string text;
    // The limit counts bytes, not characters: in UTF-8 a Japanese character takes three of them.
    if (!battlewire::Text(args, 0, text) || text.size() > PlayerUIController::kMaxScoreTextBytes) return bad();
    if (!master() || !IsOwnerCopy() || !playerUIController) return true;
    if (m == "SetTotalData") playerUIController->SetTotalData(text);
    else playerUIController->SetResultData(text);
    return true;
  }
  if (m == "SetScoreData") {
    int score = 0, total = 0;
    if (!battlewire::Int(args, 0, score) || !battlewire::Int(args, 1, total)) return bad();
    if (master() && IsOwnerCopy() && playerUIController) playerUIController->SetScoreData(score, total);
    return true;
  }
  if (m == "SetPosition") {
    engine::Vector3 p{};
    if (!battlewire::Vector(args, 0, p)) return bad();
    if (master()) SetPosition(p);
    return true;
  }
  if (m == "CountDownStart") {
    int sec = 0;
    if (!battlewire::Int(args, 0, sec)) return bad();
    // Out-of-range seconds are pulled to the nearest limit instead of being refused, so -5 starts
    // at 0.
    sec = std::clamp(sec, 0, PlayerUIController::kMaxCountDown);
    if (master() && IsOwnerCopy() && playerUIController) playerUIController->StartCountDown(sec);
    return true;
  }
  if (m == "PlayerDead") {
    // This comes from the player's own client, which need not be the master, so the test is for
    // the controller of this view.
    if (!networkView || !battlewire::FromController(*networkView, info)) {
      battlewire::Refused(m, info);
      return true;
    }
    hpReactiveProperty.SetValue(0);
    return true;
  }
  if (m == "DamageEffect") {
    int hp = 0, attacker = 0;
    if (!battlewire::Int(args, 0, hp) || !battlewire::Int(args, 1, attacker)) return bad();
    if (!master()) return true;
    Debug::Log(name() + " DamageEffect ! hp = " + std::to_string(hp));
    hpReactiveProperty.SetValue(hp);
    // Once the list is full, further attackers are dropped and the earliest stay, while hp is
    // still updated. The same attacker may be listed more than once; InitState empties the list.
    if (attackOwnerIdList.size() < kAttackerListLimit) attackOwnerIdList.push_back(attacker);
    return true;
  }
  if (m == "ItemPickup") {
    if (!networkView || !battlewire::FromController(*networkView, info)) {
      battlewire::Refused(m, info);
      return true;
    }
    if (IsOwnerCopy()) Debug::Log("Item 抽選結果 => " + engine::EnumName(static_cast<ItemLot::ITEM>(currentSetItem)));
    return true;
  }
  return false;
}

void PlayerSyncController::OnNetworkSerialize(engine::NetworkStream& stream) {
  if (stream.IsWriting()) {
    engine::Transform* cam = MainCamera();
    // The rotation sent is that of the camera while the position is that of the rig, so a remote
    // player turns with its owner's head.
    const engine::Quaternion head = cam ? cam->rotation() : engine::Quaternion::identity();
    const engine::Vector3 at = playerObject ? playerObject->transform()->position() : transform()->position();
    // The reading side takes the fields in this same order and with the same types; a change here
    // needs the same change there.
    stream.Send(int32_t{PlayerIdNum});
    stream.Send(net::Quat{head.x, head.y, head.z, head.w});
    stream.Send(battlewire::ToWire(at));
    stream.Send(int32_t{currentSetItem});
    stream.Send(int32_t{currentBuffStatus});
    return;
  }
  int32_t id = 0, item = 0, buff = 0;
  net::Quat q;
  net::Vec3 p;
  // Everything is read into locals first, so an update that breaks off halfway changes nothing.
  if (!stream.Receive(id) || !stream.Receive(q) || !stream.Receive(p) || !stream.Receive(item) || !stream.Receive(buff)) return;
  // A rotation must be finite and close to unit length: 0, 0, 0, 1.02 has a squared length of
  // 1.0404 and passes, while all zeros is off by 1 and is dropped. Position is judged on its own,
  // so one bad value does not hold back the other.
  const bool finiteQ = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
                       std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) < 0.1f;
  if (finiteQ) networkRotation = engine::Quaternion{q.x, q.y, q.z, q.w};
  if (battlewire::Finite(battlewire::ToVector(p))) networkPosition = battlewire::ToVector(p);
  // Streamed enums stay within their members.
  currentSetItem = engine::EnumIsDefined(static_cast<ItemLot::ITEM>(item)) ? item : 0;
  // Update casts this number to FlightBuffStatus, so it is kept from 0 to 2: a 7 becomes 2 and a
  // -1 becomes 0.
  currentBuffStatus = std::clamp<int32_t>(buff, 0, 2);
}
