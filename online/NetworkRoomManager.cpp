/*
 * Puts static calls and multicast events in front of the engine's network service, for lobby,
 * room, player-property and matchmaking work. Requests go straight to the service; its answers
 * reach the live component through the On... callbacks, which raise the matching event. The events
 * and the current instance live in one Statics object outside the component, so handlers can be
 * added without holding a pointer to it, and they are cleared when the current instance is
 * destroyed. Trail colours are shared out through four counters in the room's properties, changed
 * only by conditional writes that are retried when another client got there first.
 */
#include "online/NetworkRoomManager.h"

#include <algorithm>

#include "engine/Archive.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(NetworkRoomManager)

namespace {

constexpr const char* kColorsKey = "UsedTrajectoryColors";
constexpr const char* kColorKey = "TrajectoryColor";
// A conditional write refused this often in a row gives up (logged): others keep changing it.
constexpr int kColorRetries = 32;

// State shared by the static functions and the component. The events don't depend on an instance
// being awake, but subscriptions last only until ClearAll, so a subscriber that outlives the
// wrapper has to add its handler again.
struct Statics {
  engine::Ref<NetworkRoomManager> instance;
  NetworkEvent<> joinedLobby, leftLobby, joinedRoom, leftRoom, connectedToMaster;
  NetworkEvent<int16_t, const std::string&> joinRandomFailed;
  NetworkEvent<net::DisconnectCause> disconnected;
  NetworkEvent<const engine::NetworkPlayer&> playerEnteredRoom, playerLeftRoom, masterClientSwitched;
  NetworkEvent<const std::vector<net::RoomInfo>&> roomListUpdate;
  NetworkEvent<int16_t, const std::string&> createRoomFailed;

  // A new event must be added here as well, or its handlers would stay on after the wrapper is
  // destroyed.
  void ClearAll() {
    joinedLobby.Clear();
    leftLobby.Clear();
    joinedRoom.Clear();
    leftRoom.Clear();
    connectedToMaster.Clear();
    joinRandomFailed.Clear();
    disconnected.Clear();
    playerEnteredRoom.Clear();
    playerLeftRoom.Clear();
    masterClientSwitched.Clear();
    roomListUpdate.Clear();
    createRoomFailed.Clear();
  }
};

Statics& St() { return engine::detail::Local<Statics>(); }

void LogLine(const char* text) { engine::Debug::Log(text); }

// The live wrapper's settings, or the defaults (logged) when none is live.
std::string GameVersion() {
  if (auto* w = NetworkRoomManager::instance()) return w->gameVersion;
  engine::Debug::LogWarning("no live NetworkRoomManager: the default application version is used");
  return NetworkRoomManager::kDefaultGameVersion;
}

int Capacity() {
  if (auto* w = NetworkRoomManager::instance()) return w->maxPlayersPerRoomNum;
  engine::Debug::LogWarning("no live NetworkRoomManager: the default room capacity is used");
  return NetworkRoomManager::kDefaultMaxPlayers;
}

// Test mode ignores currentMap and uses one fixed value; otherwise the map number is offset by the
// base. The error-level line makes a build left in test mode stand out in the log.
int MapValue(int currentMap, bool isTestMode) {
  if (isTestMode) {
    engine::Debug::LogError("マッチングの設定はTestモードになっています");
    return NetworkRoomManager::kTestMapValue;
  }
  return NetworkRoomManager::kMapValueBase + currentMap;
}

// Random join and room creation both build their properties here, so the two sides of matchmaking
// agree on keys, value types and version. The explicit int32_t and std::string select the intended
// alternative of net::Value.
net::Table MatchProps(int mapValue) {
  return {{"map", int32_t{mapValue}}, {"FreeFlightVersion", std::string(NetworkRoomManager::kFreeFlightVersion)}};
}

bool RequireConnection() {
  if (engine::NetworkService::IsConnected()) return true;
  engine::Debug::LogError("MasterServer Disconneted");
  return false;
}

std::string Joined(const std::vector<int32_t>& c) {
  std::string s;
  for (size_t i = 0; i < c.size(); ++i) s += (i ? " , " : "") + std::to_string(c[i]);
  return s;
}

// Reads the room's counters as they are now: the expected value of the conditional write
// (whatever is held, absent included) and four usable counters (anything other than int[4]
// is rewritten as four zeros).
void ReadCounters(net::Value& held, std::vector<int32_t>& counters) {
  const auto& props = engine::NetworkService::RoomProperties();
  auto it = props.find(kColorsKey);
  held = it == props.end() ? net::Value(net::Null{}) : it->second;
  counters.assign(4, 0);
  if (auto* a = std::get_if<net::IntArray>(&held); a && a->size() == 4) counters = *a;
}

// Reads the counters, picks a colour and writes the raised count on condition that the property is
// still what was read. If two players both read {0,0,0,0}, both pick 0; the first write gives
// {1,0,0,0}, the second is refused, reads again, picks 3 and writes {1,0,0,1}. Each retry checks
// InRoom again, since the player may have left while the answer was pending.
void TryAllocate(int attempt) {
  if (!engine::NetworkService::InRoom()) {
    engine::Debug::LogError("trail colour asked for outside a room");
    return;
  }
  net::Value held;
  std::vector<int32_t> counters;
  ReadCounters(held, counters);
  int pick = NetworkRoomManager::PickTrajectoryColor(counters);
  counters[pick] += 1;
  net::Table expected{{kColorsKey, held}};
  // The callback holds its own copies of the pick and the counters, so it doesn't depend on this
  // function's locals when the answer comes.
  engine::NetworkService::SetRoomProperties({{kColorsKey, net::IntArray(counters)}}, &expected, [pick, counters, attempt](bool accepted) {
    if (!accepted) {
      // Attempts are numbered from 0, so the last one is 31, which makes 32 tries in all.
      if (attempt + 1 < kColorRetries) return TryAllocate(attempt + 1);
      engine::Debug::LogError("trail colour: the room's counters kept changing; no colour taken");
      return;
    }
    // The colour is published on the player only after the room has counted it. A refused or
    // abandoned attempt therefore leaves the player's property as it was.
    NetworkRoomManager::SetPlayerTrajectoryColor(pick);
    engine::Debug::Log("Select: " + std::to_string(pick));
    engine::Debug::Log("Color: " + Joined(counters));
  });
}

// Mirrors TryAllocate with a decrement under the same condition. The colour must be 0 to 3 because
// it indexes the counters directly; ReleaseTrajectoryColor checks that. Outside a room there is
// nothing to update, so it returns without logging.
void TryRelease(int color, int attempt) {
  if (!engine::NetworkService::InRoom()) return;
  net::Value held;
  std::vector<int32_t> counters;
  ReadCounters(held, counters);
  // Keeps a counter from going below zero, for instance when a malformed property has just been
  // read as four zeros.
  if (counters[color] <= 0) {
    engine::Debug::LogWarning("trail colour " + std::to_string(color) + " is not counted in the room: nothing to give back");
    return;
  }
  counters[color] -= 1;
  net::Table expected{{kColorsKey, held}};
  engine::NetworkService::SetRoomProperties({{kColorsKey, net::IntArray(counters)}}, &expected, [color, attempt](bool accepted) {
    if (accepted) return;
    if (attempt + 1 < kColorRetries) return TryRelease(color, attempt + 1);
    engine::Debug::LogError("trail colour: the room's counters kept changing; colour not given back");
  });
}

}  // namespace

// Null when no wrapper is live, so callers must check it, as GameVersion and Capacity do.
NetworkRoomManager* NetworkRoomManager::instance() { return St().instance.get(); }

// These accessors return the shared events themselves, so subscribers and the callbacks below work
// on the same handler lists.
NetworkEvent<>& NetworkRoomManager::JoinedLobby() { return St().joinedLobby; }
NetworkEvent<>& NetworkRoomManager::LeftLobby() { return St().leftLobby; }
NetworkEvent<>& NetworkRoomManager::JoinedRoom() { return St().joinedRoom; }
NetworkEvent<>& NetworkRoomManager::LeftRoom() { return St().leftRoom; }
NetworkEvent<>& NetworkRoomManager::ConnectedToMaster() { return St().connectedToMaster; }
NetworkEvent<int16_t, const std::string&>& NetworkRoomManager::JoinRandomFailed() { return St().joinRandomFailed; }
NetworkEvent<net::DisconnectCause>& NetworkRoomManager::Disconnected() { return St().disconnected; }
NetworkEvent<const engine::NetworkPlayer&>& NetworkRoomManager::PlayerEnteredRoom() { return St().playerEnteredRoom; }
NetworkEvent<const engine::NetworkPlayer&>& NetworkRoomManager::PlayerLeftRoom() { return St().playerLeftRoom; }
NetworkEvent<const engine::NetworkPlayer&>& NetworkRoomManager::MasterClientSwitched() { return St().masterClientSwitched; }
NetworkEvent<const std::vector<net::RoomInfo>&>& NetworkRoomManager::RoomListUpdate() { return St().roomListUpdate; }
NetworkEvent<int16_t, const std::string&>& NetworkRoomManager::CreateRoomFailed() { return St().createRoomFailed; }

// The capacity passes through an int so that it can be clamped before narrowing: 300 becomes 255
// and 0 becomes 1, whereas a bare cast would turn 256 into 0.
void NetworkRoomManager::Fields(engine::Archive& ar) {
  ar("gameVersion", gameVersion);
  int capacity = maxPlayersPerRoomNum;
  ar("maxPlayersPerRoomNum", capacity);
  maxPlayersPerRoomNum = static_cast<uint8_t>(std::clamp(capacity, 1, 255));
}

// The latest wrapper to wake becomes the current instance. Its logging handlers are added here,
// and since handlers run in the order added, each log line comes before the work of those who
// subscribe later.
void NetworkRoomManager::Awake() {
  auto& st = St();
  st.instance = this;
  engine::NetworkService::SetAutomaticallySyncScene(false);
  st.joinedLobby.Add([] { LogLine("JoinedLobby"); });
  st.leftLobby.Add([] { LogLine("LeftLobby"); });
  st.joinedRoom.Add([] { LogLine("JoinedRoom"); });
  st.leftRoom.Add([] { LogLine("LeftRoom"); });
  st.connectedToMaster.Add([] { LogLine("ConnectedToMaster"); });
  st.joinRandomFailed.Add([](int16_t code, const std::string& message) {
    // The message is escaped because its text may come from the other side of the connection, and
    // control characters in it could break up the log.
    engine::Debug::Log(engine::Format("JoinRandomFailed returncode = {0}, message = {1} ", static_cast<int>(code), net::EscapeForLog(message)));
  });
  st.disconnected.Add([](net::DisconnectCause) { LogLine("Disconnected"); });
  st.playerEnteredRoom.Add([](const engine::NetworkPlayer&) { LogLine("PlayerEnteredRoom"); });
  st.playerLeftRoom.Add([](const engine::NetworkPlayer&) { LogLine("PlayerLeftRoom"); });
  st.masterClientSwitched.Add([](const engine::NetworkPlayer&) { LogLine("MasterClientSwitched"); });
  st.roomListUpdate.Add([](const std::vector<net::RoomInfo>&) { LogLine("RoomListUpdate"); });
  st.createRoomFailed.Add([](int16_t code, const std::string& message) {
    engine::Debug::Log(engine::Format("CreateRoomFailed returncode = {0}, message = {1} ", static_cast<int>(code), net::EscapeForLog(message)));
  });
}

// Registration follows the enabled state, so a disabled wrapper receives no callbacks and raises
// no events from them.
void NetworkRoomManager::OnEnable() { engine::NetworkService::AddCallbackTarget(this); }
void NetworkRoomManager::OnDisable() { engine::NetworkService::RemoveCallbackTarget(this); }

void NetworkRoomManager::OnDestroy() {
  engine::NetworkService::RemoveCallbackTarget(this);
  auto& st = St();
  // If another wrapper has since become the current instance, its reference and all handlers must
  // survive this one's destruction. The shared state is cleared only when this is the current
  // instance or none is left.
  if (st.instance.get() == this || !st.instance) {
    st.instance.reset();
    st.ClearAll();
  }
}

void NetworkRoomManager::OnConnectedToMaster() { St().connectedToMaster.Raise(); }
void NetworkRoomManager::OnDisconnected(net::DisconnectCause cause) { St().disconnected.Raise(cause); }
void NetworkRoomManager::OnJoinedLobby() { St().joinedLobby.Raise(); }
void NetworkRoomManager::OnLeftLobby() { St().leftLobby.Raise(); }
void NetworkRoomManager::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) { St().roomListUpdate.Raise(rooms); }
void NetworkRoomManager::OnJoinedRoom() { St().joinedRoom.Raise(); }
void NetworkRoomManager::OnLeftRoom() { St().leftRoom.Raise(); }
void NetworkRoomManager::OnJoinRandomFailed(int16_t code, const std::string& message) { St().joinRandomFailed.Raise(code, message); }
void NetworkRoomManager::OnCreateRoomFailed(int16_t code, const std::string& message) { St().createRoomFailed.Raise(code, message); }

// The nickname is text chosen by another client, so it is escaped before logging; handlers get the
// player unchanged.
void NetworkRoomManager::OnPlayerEnteredRoom(const engine::NetworkPlayer& player) {
  engine::Debug::Log(net::EscapeForLog(player.nickName) + "が参加しました");
  St().playerEnteredRoom.Raise(player);
}

void NetworkRoomManager::OnPlayerLeftRoom(const engine::NetworkPlayer& player) {
  engine::Debug::Log(net::EscapeForLog(player.nickName) + "が退室しました");
  St().playerLeftRoom.Raise(player);
}

void NetworkRoomManager::OnMasterClientSwitched(const engine::NetworkPlayer& newMaster) { St().masterClientSwitched.Raise(newMaster); }

// The version is set before connecting, because the room server checks connections by application
// version.
void NetworkRoomManager::ConnectToMasterServer() {
  engine::NetworkService::SetAppVersion(GameVersion());
  engine::NetworkService::ConnectUsingSettings();
}

void NetworkRoomManager::JoinLobby() {
  if (RequireConnection()) engine::NetworkService::JoinLobby();
}

// Without a connection this only logs and returns: JoinRandomFailed is not raised, so a caller
// waiting for that event must check GetConnected first.
void NetworkRoomManager::JoinRandomRoom(int _currentMap, bool isTestMode) {
  if (!RequireConnection()) return;
  int map = MapValue(_currentMap, isTestMode);
  engine::NetworkService::JoinRandomRoom(MatchProps(map), Capacity());
}

void NetworkRoomManager::CreateRandomRoom(int _currentMap, bool isTestMode) {
  int map = MapValue(_currentMap, isTestMode);
  int capacity = Capacity();
  // The key list repeats the keys of MatchProps; a matchmaking key added there has to be
  // considered here too.
  if (!engine::NetworkService::CreateRoom("", capacity, MatchProps(map), {"map", "FreeFlightVersion"})) {
    // Not connected: refused here, and reported as the server's refusal would be.
    engine::Debug::LogError("room creation without a connection");
    // Raised before CreateRandomRoom returns, so a handler may run inside the caller's own call.
    // Whoever starts creation must have its state ready beforehand.
    St().createRoomFailed.Raise(static_cast<int16_t>(net::ErrorCode::kInvalidOperation), "not connected");
  }
}

void NetworkRoomManager::LeaveRoom() { engine::NetworkService::LeaveRoom(true); }
void NetworkRoomManager::LeaveLobby() { engine::NetworkService::LeaveLobby(); }
void NetworkRoomManager::DisconnectServer() { engine::NetworkService::Disconnect(); }
bool NetworkRoomManager::GetConnected() { return engine::NetworkService::IsConnected(); }
bool NetworkRoomManager::GetInLobby() { return engine::NetworkService::InLobby(); }
bool NetworkRoomManager::GetInRoom() { return engine::NetworkService::InRoom(); }
bool NetworkRoomManager::GetMasterClient() { return engine::NetworkService::IsMasterClient(); }
int NetworkRoomManager::GetCountOfRooms() { return engine::NetworkService::CountOfRooms(); }
std::vector<engine::NetworkPlayer> NetworkRoomManager::GetPlayerList() { return engine::NetworkService::PlayerList(); }
void NetworkRoomManager::SetMessageQueueRunning(bool _flg) { engine::NetworkService::SetMessageQueueRunning(_flg); }

// The room server accepts only resource names in its allowedResources set and limits objects per
// actor, so a new networked prefab must be allowed there as well.
engine::GameObject* NetworkRoomManager::InstantiateObject(const std::string& _name, engine::Vector3 _pos, engine::Quaternion _q) {
  return engine::NetworkService::Instantiate(_name, _pos, _q);
}

// Prefixes the local actor number, so actor 3 with "Bob" becomes "3Bob" and equal names in one
// room stay distinct. Actor numbers are given out per room, so call this after joining.
void NetworkRoomManager::SetPlayerName(const std::string& _name) {
  std::string nickname = std::to_string(engine::NetworkService::LocalActorNumber()) + _name;
  engine::NetworkService::SetNickName(nickname);
  engine::Debug::Log("zqvニックネーム: " + net::EscapeForLog(engine::NetworkService::NickName()));
}

void NetworkRoomManager::SetSelectAvatarData(const std::vector<uint8_t>& data) {
  engine::NetworkService::SetLocalPlayerProperties({{"Ava", net::Bytes(data)}});
  // Shows "-" for an index past the end, so short data can be logged without reading out of range.
  // The property above carries the data at whatever length it came.
  auto at = [&](size_t i) { return i < data.size() ? std::to_string(data[i]) : std::string("-"); };
  engine::Debug::Log("zqv体系0: " + at(0) + "  髪型1: " + at(1) + "  肌色2:" + at(2));
  engine::Debug::Log("zqvR: " + at(3) + "  G: " + at(4) + "  B:" + at(5));
}

void NetworkRoomManager::SetSelectBroomData(int number) {
  engine::NetworkService::SetLocalPlayerProperties({{"Broom", int32_t{number}}});
  engine::Debug::Log("zqvホウキ番号: " + std::to_string(number));
}

// Since the keys travel separately, a reader can see a new Name1 beside an old Name2 and should
// not treat the first change as the complete set. PlayerNum is the actor number, which ties this
// call to the current room.
void NetworkRoomManager::SetPlayerNameData(int languageNum, int nameNum1, int nameNum2) {
  // Four requests, one key each, in this order.
  engine::NetworkService::SetLocalPlayerProperties({{"Name1", int32_t{nameNum1}}});
  engine::NetworkService::SetLocalPlayerProperties({{"Name2", int32_t{nameNum2}}});
  engine::NetworkService::SetLocalPlayerProperties({{"PlayerNum", int32_t{engine::NetworkService::LocalActorNumber()}}});
  engine::NetworkService::SetLocalPlayerProperties({{"Language", int32_t{languageNum}}});
}

void NetworkRoomManager::SetBacker(bool isBacker) {
  // Stored as int 1 or 0 rather than bool, so readers must ask for an int32_t.
  engine::NetworkService::SetLocalPlayerProperties({{"Backer", int32_t{isBacker ? 1 : 0}}});
  if (isBacker) engine::Debug::Log("isBacker");
}

// Sets only the player's own property; the room's counters are left to TryAllocate and TryRelease.
void NetworkRoomManager::SetPlayerTrajectoryColor(int color) {
  engine::NetworkService::SetLocalPlayerProperties({{kColorKey, int32_t{color}}});
}

// Compares neighbours in a ring and takes the first counter lower than the next, or 0 if none is.
// Starting from {0,0,0,0} the picks are 0, 3, 2, 1: {1,0,0,0} gives 3 because c[3] < c[0],
// {1,0,0,1} gives 2, {1,0,1,1} gives 1, and {1,1,1,1} starts again at 0.
int NetworkRoomManager::PickTrajectoryColor(const std::vector<int32_t>& c) {
  if (c.size() != 4) return 0;
  if (c[0] < c[1]) return 0;
  if (c[1] < c[2]) return 1;
  if (c[2] < c[3]) return 2;
  if (c[3] < c[0]) return 3;
  return 0;
}

// Takes a colour for the local player rather than returning any. A backer gets colour 4 at once,
// outside the counters; for others the result arrives later as the player's property, once the
// room accepts the write.
void NetworkRoomManager::GetUsedTrajectoryColors(bool isBacker) {
  if (isBacker) {
    SetPlayerTrajectoryColor(4);
    return;
  }
  TryAllocate(0);
}

// Call this while still in the room, since TryRelease does nothing outside one. The colour comes
// from the player's own property, so a player who never got one has nothing to give back.
void NetworkRoomManager::ReleaseTrajectoryColor() {
  auto color = engine::NetworkService::LocalPlayer().Get<int32_t>(kColorKey);
  // Colour 4 (a backer's) was never counted.
  if (!color || *color < 0 || *color > 3) return;
  TryRelease(*color, 0);
}
