/*
 * Subscribes to the room manager's events, connects, and then lets the handlers carry the flow:
 * reaching the master server starts a random join, a failed join creates a room, and a joined room
 * loads the test scene. A failed creation disconnects, and a disconnect leads back to the title.
 * The message queue is state shared with the scenes that follow, so it is stopped before either
 * scene load.
 */
#include "debug/tools/NetworkTestEntrySceneManager.h"

#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneManager.h"
#include "online/NetworkRoomManager.h"

ENGINE_REGISTER_COMPONENT(NetworkTestEntrySceneManager)

namespace {
constexpr int kMap = 0;
constexpr bool kTestMode = true;

void BackToTitle() {
  NetworkRoomManager::SetMessageQueueRunning(false);
  if (GameManager* gm = GameInstance::GameManager())
    gm->MasterSceneLoad(ISMS_SceneType::MS_TitleScreen_ja_JP, SC_SceneType::None, true);
}
}  // namespace

void NetworkTestEntrySceneManager::Fields(engine::Archive& ar) {
  BaseMasterSceneManager::Fields(ar);
  ar("nickname", nickname);
}

engine::Task<> NetworkTestEntrySceneManager::SceneInit() { co_return; }

void NetworkTestEntrySceneManager::SceneStart() {
  // The handlers are added before the connect call at the end, so that no event of the connection
  // can come before its handler.
  NetworkRoomManager::ConnectedToMaster().Add([] { NetworkRoomManager::JoinRandomRoom(kMap, kTestMode); }).AddTo(*this);
  NetworkRoomManager::JoinRandomFailed().Add([](int16_t, const std::string&) {
    NetworkRoomManager::CreateRandomRoom(kMap, kTestMode);
  }).AddTo(*this);
  NetworkRoomManager::CreateRoomFailed().Add([](int16_t, const std::string&) {
    engine::Debug::LogError("the network test room could not be created");
    NetworkRoomManager::DisconnectServer();
  }).AddTo(*this);
  NetworkRoomManager::JoinedRoom().Add([] {
    // Nothing of the room is dispatched until the test scene has started.
    NetworkRoomManager::SetMessageQueueRunning(false);
    const int index = engine::SceneManager::BuildIndexOf(kTestSceneName);
    GameManager* gm = GameInstance::GameManager();
    // The build index is used directly as the master scene type, so a negative one must not reach
    // the cast below.
    if (index < 0 || !gm) {
      engine::Debug::LogError(std::string("the scene ") + kTestSceneName + " is not in the build list");
      NetworkRoomManager::LeaveRoom();
      // No scene load follows on this path, so the queue stopped above has to be started again
      // here.
      NetworkRoomManager::SetMessageQueueRunning(true);
      return;
    }
    gm->MasterSceneLoad(static_cast<ISMS_SceneType>(index), SC_SceneType::None, true);
  }).AddTo(*this);
  NetworkRoomManager::Disconnected().Add([](net::DisconnectCause) { BackToTitle(); }).AddTo(*this);
  engine::NetworkService::SetNickName(nickname);
  NetworkRoomManager::ConnectToMasterServer();
}
