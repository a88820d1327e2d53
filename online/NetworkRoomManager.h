#pragma once
// The one way the game talks to the room server: connecting with the game's version, the
// default lobby, random joins and creation of rooms by the game's matching values, leaving,
// pausing incoming messages, networked creation, and the local player's properties with the
// allocation of broom-trail colours. Every operation is static and forwards to the service;
// the service's reports come back as twelve static events that scene objects subscribe to.
//
// One wrapper is live per scene that goes online; the connection outlives it. When its scene
// ends, `instance` empties and every event loses all its handlers. Operations called with no
// live wrapper log it and use the default settings ("1.12", 10). The events and `instance`
// belong to the current world, so clients in one process stay apart.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/net/NetworkService.h"
#include "online/NetworkEvent.h"

namespace engine {
class GameObject;
}

class NetworkRoomManager : public engine::Component, public engine::NetworkCallbacks {
 public:
  static constexpr const char* kDefaultGameVersion = "1.12";
  static constexpr int kDefaultMaxPlayers = 10;
  static constexpr int kTestMapValue = 99;
  static constexpr int kMapValueBase = 100;
  static constexpr int kNoMatchCode = 32760;
  static constexpr const char* kFreeFlightVersion = "freeflight_v1.00";

  std::string gameVersion = kDefaultGameVersion;
  uint8_t maxPlayersPerRoomNum = kDefaultMaxPlayers;

  // The wrapper that woke last; nullptr when none is live.
  static NetworkRoomManager* instance();

  // The events, in declaration order (the twelfth, CreateRoomFailed, reports a refused creation).
  static NetworkEvent<>& JoinedLobby();
  static NetworkEvent<>& LeftLobby();
  static NetworkEvent<>& JoinedRoom();
  static NetworkEvent<>& LeftRoom();
  static NetworkEvent<>& ConnectedToMaster();
  static NetworkEvent<int16_t, const std::string&>& JoinRandomFailed();
  static NetworkEvent<net::DisconnectCause>& Disconnected();
  static NetworkEvent<const engine::NetworkPlayer&>& PlayerEnteredRoom();
  static NetworkEvent<const engine::NetworkPlayer&>& PlayerLeftRoom();
  static NetworkEvent<const engine::NetworkPlayer&>& MasterClientSwitched();
  static NetworkEvent<const std::vector<net::RoomInfo>&>& RoomListUpdate();
  static NetworkEvent<int16_t, const std::string&>& CreateRoomFailed();

  // Operations.
  static void ConnectToMasterServer();
  static void JoinLobby();
  static void JoinRandomRoom(int _currentMap, bool isTestMode);
  static void CreateRandomRoom(int _currentMap, bool isTestMode);
  static void LeaveRoom();
  static void LeaveLobby();
  static void DisconnectServer();
  static bool GetConnected();
  static bool GetInLobby();
  static bool GetInRoom();
  static bool GetMasterClient();
  static int GetCountOfRooms();
  static std::vector<engine::NetworkPlayer> GetPlayerList();
  static void SetMessageQueueRunning(bool _flg);
  static engine::GameObject* InstantiateObject(const std::string& _name, engine::Vector3 _pos, engine::Quaternion _q);

  // The local player's properties.
  static void SetPlayerName(const std::string& _name);
  static void SetSelectAvatarData(const std::vector<uint8_t>& data);
  static void SetSelectBroomData(int number);
  static void SetPlayerNameData(int languageNum, int nameNum1, int nameNum2);
  static void SetBacker(bool isBacker);
  static void SetPlayerTrajectoryColor(int color);
  // Picks the local player's trail colour from the room's counters and counts it. The counter
  // array is written conditionally on the value read and retried when another client changed
  // it first, so two players joining together never take the same count.
  static void GetUsedTrajectoryColors(bool isBacker);
  // Gives the local player's counted colour (0 to 3) back to the room, the same way.
  static void ReleaseTrajectoryColor();
  // The colour rule on four counters: the first of c0 < c1, c1 < c2, c2 < c3, c3 < c0 that
  // holds gives 0, 1, 2 or 3; otherwise 0.
  static int PickTrajectoryColor(const std::vector<int32_t>& counters);

  void Fields(engine::Archive& ar) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The service's reports.
  void OnConnectedToMaster() override;
  void OnDisconnected(net::DisconnectCause cause) override;
  void OnJoinedLobby() override;
  void OnLeftLobby() override;
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnJoinRandomFailed(int16_t code, const std::string& message) override;
  void OnCreateRoomFailed(int16_t code, const std::string& message) override;
  void OnPlayerEnteredRoom(const engine::NetworkPlayer& player) override;
  void OnPlayerLeftRoom(const engine::NetworkPlayer& player) override;
  void OnMasterClientSwitched(const engine::NetworkPlayer& newMaster) override;
};
