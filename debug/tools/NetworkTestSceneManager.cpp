/*
 * Resumes the message queue that was paused for the scene change, creates this client's test
 * player and fills the name list with the players in the room. From then on the room events keep
 * the list and the count label current. Leaving the room also leaves the lobby, and a disconnect,
 * whether by F12 or a lost connection, ends in the same handler, which stops the queue and loads
 * the title.
 */
#include "debug/tools/NetworkTestSceneManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "debug/tools/TestMultiPlayerNameList.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/TextMesh.h"
#include "online/NetworkRoomManager.h"

ENGINE_REGISTER_COMPONENT(NetworkTestSceneManager)

namespace {
// The rig template's instance, by its object name.
constexpr const char* kRigObjectName = "PF_PlayerRig";
}  // namespace

void NetworkTestSceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("playerCountText", playerCountText);
  ar("playerNameTexts", playerNameTexts);
  ar("mMultiPlayerNameList", mMultiPlayerNameList);
}

void NetworkTestSceneManager::Awake() { listPlayer.reserve(10); }

engine::Task<> NetworkTestSceneManager::SceneInit() {
  co_await engine::Delay(500);
  engine::Debug::Log(std::string("Connected: ") + engine::ToText(NetworkRoomManager::GetConnected()));
}

// The label is optional. Callers pass the count returned by the name list, or the size of
// listPlayer in UpdatePlayerName.
void NetworkTestSceneManager::ShowCount(int count) {
  if (playerCountText) playerCountText->SetText(std::to_string(count));
}

void NetworkTestSceneManager::SceneStart() {
  // Without this the room's messages would stay paused, and the players' comings and goings would
  // not reach the handlers below.
  NetworkRoomManager::SetMessageQueueRunning(true);

  const int x = engine::Random::Range(-10, 10);
  const int y = engine::Random::Range(-10, 10);
  engine::Ref<engine::GameObject> testPlayer =
      NetworkRoomManager::InstantiateObject(kTestPlayerResource, {float(x), float(y), 25.0f}, engine::Quaternion::identity());
  // A failed creation is logged and the start goes on: the list and the handlers work without a
  // test player, and the mirroring at the end checks for it again.
  if (!testPlayer) engine::Debug::Log("@@@@ obj is null.");

  auto players = NetworkRoomManager::GetPlayerList();
  engine::Debug::Log("@@@@ Player Number : " + std::to_string(players.size()));
  for (const auto& p : players) {
    // Nicknames and user IDs come from other clients, so they pass through EscapeForLog before
    // they are written to the log.
    engine::Debug::Log("Nick Name : " + net::EscapeForLog(p.nickName));
    engine::Debug::Log("User ID : " + net::EscapeForLog(p.userId));
    // Covers the players already present; later arrivals come through the PlayerEnteredRoom
    // handler. The label is updated after each one and so ends on the last count returned.
    if (mMultiPlayerNameList) ShowCount(mMultiPlayerNameList->AddPlayer(p));
  }

  NetworkRoomManager::PlayerEnteredRoom().Add([this](const engine::NetworkPlayer& p) {
    if (mMultiPlayerNameList) ShowCount(mMultiPlayerNameList->AddPlayer(p));
    engine::Debug::Log("@@@@ other player name : " + net::EscapeForLog(p.nickName));
  }).AddTo(*this);
  NetworkRoomManager::PlayerLeftRoom().Add([this](const engine::NetworkPlayer& p) {
    if (mMultiPlayerNameList) ShowCount(mMultiPlayerNameList->LeftPlayer(p));
  }).AddTo(*this);
  NetworkRoomManager::LeftRoom().Add([] { NetworkRoomManager::LeaveLobby(); }).AddTo(*this);
  NetworkRoomManager::Disconnected().Add([](net::DisconnectCause) {
    NetworkRoomManager::SetMessageQueueRunning(false);
    if (GameManager* gm = GameInstance::GameManager())
      gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
  }).AddTo(*this);

  // The claim is kept in a member so that it outlasts this call.
  if (engine::Application::IsDebugBuild()) f12_ = engine::Keyboard::Claim(engine::KeyCode::F12);
  // Set ahead of the mirroring below because that block can return early; F12 would otherwise stay
  // dead in that case.
  started_ = true;

  engine::GameObject* rig = engine::GameObject::Find(kRigObjectName);
  // Applies when the rig is turned about y. This object takes over the rig's local angles, and the
  // test player is moved to the opposite side and turned about: one created at (4, -3, 25) goes to
  // (4, -3, -25).
  if (rig && rig->transform()->localEulerAngles().y != 0) {
    if (!testPlayer) {
      engine::Debug::LogWarning("the rig is turned but there is no test player to face back: nothing mirrored");
      return;
    }
    transform()->SetLocalEulerAngles(rig->transform()->localEulerAngles());
    engine::Vector3 p = testPlayer->transform()->position();
    testPlayer->transform()->SetPosition({p.x, p.y, -p.z});
    testPlayer->transform()->SetEulerAngles({0, -180, 0});
  }
}

void NetworkTestSceneManager::Update() {
  // Acts on the key's release, and not before SceneStart has set up the Disconnected handler that
  // does the return to the title.
  if (started_ && engine::Application::IsDebugBuild() && engine::Keyboard::GetKeyUp(engine::KeyCode::F12)) {
    NetworkRoomManager::DisconnectServer();
  }
}

// Pairs label i with player i. With two players and four labels, labels 0 and 1 are shown and 2
// and 3 are cleared and hidden. Players beyond the last label still count in the total, and an
// unset label leaves the player at its index without a name on show.
void NetworkTestSceneManager::UpdatePlayerName() {
  ShowCount(static_cast<int>(listPlayer.size()));
  for (size_t i = 0; i < playerNameTexts.size(); ++i) {
    auto& slot = playerNameTexts[i];
    if (!slot) continue;
    if (i < listPlayer.size()) {
      slot->gameObject()->SetActive(true);
      slot->SetText(listPlayer[i].nickName);
    } else {
      slot->gameObject()->SetActive(false);
      slot->SetText("");
    }
  }
}
