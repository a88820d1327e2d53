#pragma once
// The game's client of the room server. Each world has its own client (its connection,
// room, players, networked objects and paused messages), so a test runs a server and several
// clients in one process. Incoming messages are taken in the platform-input phase of each
// frame; owned objects' streams go out at the end of the frame.
//
//   connect:   SetAppVersion, ConnectUsingSettings  -> OnConnectedToMaster (the server's welcome)
//   lobby:     JoinLobby -> OnJoinedLobby, OnRoomListUpdate
//   rooms:     JoinRandomRoom -> OnJoinedRoom | OnJoinRandomFailed; CreateRoom -> OnJoinedRoom |
//              OnCreateRoomFailed; LeaveRoom -> OnLeftRoom (still connected, no second welcome)
//   players:   PlayerList in actor order; the local actor is -1 outside a room
//   objects:   Instantiate by resource name from a loaded NetworkResourceList only; Destroy;
//              NetworkView for calls, streams and ownership
//   pausing:   SetMessageQueueRunning(false) keeps incoming messages in order (bounded) until
//              it is resumed; the link and its pings go on meanwhile
//
// Nothing a peer sends is trusted: calls and streams for unknown views, resources off the
// allow-list and values of the wrong type are logged and dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "net/Protocol.h"
#include "net/Transport.h"

namespace engine {

class GameObject;
class NetworkView;

struct NetworkPlayer {
  int actorNumber = -1;
  std::string nickName;
  std::string userId;
  net::Table customProperties;
  bool isLocal = false;
  bool isMasterClient = false;
  // The value of a key when it is present with type T.
  template <class T>
  std::optional<T> Get(const std::string& key) const {
    auto it = customProperties.find(key);
    if (it == customProperties.end()) return std::nullopt;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
  }
};

// The service's reports. A target receives them while registered (AddCallbackTarget).
class NetworkCallbacks {
 public:
  virtual ~NetworkCallbacks() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(net::DisconnectCause cause) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnJoinRandomFailed(int16_t code, const std::string& message) {}
  virtual void OnCreateRoomFailed(int16_t code, const std::string& message) {}
  virtual void OnPlayerEnteredRoom(const NetworkPlayer& player) {}
  virtual void OnPlayerLeftRoom(const NetworkPlayer& player) {}
  virtual void OnMasterClientSwitched(const NetworkPlayer& newMaster) {}
  virtual void OnRoomPropertiesUpdate(const net::Table& changed) {}
  virtual void OnPlayerPropertiesUpdate(const NetworkPlayer& player, const net::Table& changed) {}
  // A conditional room-property set found other values than it expected: `current` holds them.
  virtual void OnRoomPropertiesRefused(int requestId, const net::Table& current) {}
};

class NetworkService {
 public:
  using TransportFactory = std::function<std::unique_ptr<net::ClientTransport>()>;
  static constexpr size_t kPausedMessageLimit = 8192;

  // Process-wide: where clients connect. "host:port" (--online-server); empty: nowhere, and
  // a connect ends in OnDisconnected. A factory, when set, is used instead (tests).
  static void SetServerAddress(std::string hostPort);
  static const std::string& ServerAddress();
  static void SetTransportFactory(TransportFactory factory);

  // The current world's client.
  static void SetAppVersion(std::string version);
  static const std::string& AppVersion();
  static bool ConnectUsingSettings();
  static void Disconnect();
  static bool IsConnected();  // welcomed by the server
  static bool InLobby();
  static bool InRoom();
  static bool IsMasterClient();
  static int CountOfRooms();
  static const std::string& RoomName();
  static int RoomCapacity();
  static const net::Table& RoomProperties();
  static std::vector<NetworkPlayer> PlayerList();
  static NetworkPlayer LocalPlayer();
  static std::optional<NetworkPlayer> Player(int actorNumber);
  static int LocalActorNumber();

  static bool JoinLobby();
  static bool LeaveLobby();
  static bool JoinRandomRoom(const net::Table& expected, int capacity);
  static bool CreateRoom(const std::string& name, int capacity, const net::Table& props, const std::vector<std::string>& lobbyKeys);
  static bool LeaveRoom(bool becomeInactive);

  static void SetNickName(std::string nickname);
  static const std::string& NickName();
  // Writes keys of the local player's properties (kept and handed to the room at the join
  // when outside one). Null removes a key.
  static void SetLocalPlayerProperties(const net::Table& values);
  // Writes room properties; the local copy shows them at once. With `expected`, the write is
  // conditional: it shows once the server confirms it; a refusal puts the values the server
  // holds into the local copy (so a retry reads them) and reports them through
  // OnRoomPropertiesRefused. `done` learns which of the two it was (a plain write: at once).
  // Returns the request id (0 when not in a room: nothing is written and `done` is not called).
  using PropertiesDone = std::function<void(bool accepted)>;
  static int SetRoomProperties(const net::Table& values, const net::Table* expected = nullptr, PropertiesDone done = {});

  static void SetMessageQueueRunning(bool running);
  static bool IsMessageQueueRunning();
  static void SetAutomaticallySyncScene(bool sync);
  static bool AutomaticallySyncScene();
  // Outgoing packets per second, and stream writes of owned objects per second.
  static int SendRate();
  static void SetSendRate(int perSecond);
  static int SerializationRate();
  static void SetSerializationRate(int perSecond);
  // The server's clock in ms, wrapping: its welcome or last pong plus half the round trip,
  // moved on by local time since.
  static uint32_t ServerTimestamp();

  // Creates a networked object from a template named on a loaded NetworkResourceList, owned
  // by the local player (or a room object, master only). nullptr when refused (logged).
  static GameObject* Instantiate(const std::string& resource, Vector3 position, Quaternion rotation, bool roomObject = false);
  // Destroys a networked object on every client; only its controller may.
  static void Destroy(GameObject* object);

  static void AddCallbackTarget(NetworkCallbacks* target);
  static void RemoveCallbackTarget(NetworkCallbacks* target);

  // Engine internals.
  static NetworkView* FindView(int viewId);
  static void RegisterView(NetworkView* view);
  static void UnregisterView(NetworkView* view);
  static void Send(const net::ClientMessage& m, bool reliable = true);
  static void PollIncoming();     // platform-input phase
  static void SendOutgoing();     // end of frame
};

}  // namespace engine
