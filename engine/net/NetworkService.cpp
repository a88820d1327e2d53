/*
 * Runs the client side of a networked room: it connects to a room server, mirrors the room the
 * server describes and exchanges object creations, calls and streams with it. PollIncoming decodes
 * transport events into a queue, and Dispatcher applies queued messages to ClientState before the
 * callback targets hear of them. Public requests go out through Send, and their outcome comes back
 * through the queue. SendOutgoing pings, writes the streams of this client's views and flushes at
 * the end of the frame. Connecting comes first, since Send drops everything while the link is
 * Disconnected.
 */
#include "engine/net/NetworkService.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/net/NetworkResourceList.h"
#include "engine/net/NetworkView.h"
#include "net/EnetTransport.h"

namespace engine {

namespace {

// Each ping that is answered sets the server clock anew, so this is also how often ServerTimestamp
// is corrected.
constexpr double kPingIntervalSeconds = 1.0;

// Settings kept once for the whole process, apart from ClientState; a factory set here wins over
// the address.
struct Process {
  std::string serverAddress;
  NetworkService::TransportFactory factory;
};
Process& P() {
  static Process p;
  return p;
}

enum class Link { Disconnected, Connecting, Connected };

// One entry of the incoming queue: a server message, or the end of the link.
struct Incoming {
  std::optional<net::ServerMessage> message;
  // Read only when message is empty.
  net::DisconnectCause cause = net::DisconnectCause::None;
};

struct RoomState {
  std::string name;
  int capacity = 0;
  net::Table props;
  std::map<int, NetworkPlayer> players;  // actor order
  int master = -1;
};

struct ClientState {
  std::unique_ptr<net::ClientTransport> transport;
  Link link = Link::Disconnected;
  // Set once the hello is sent and cleared by EndLink, so every new link sends the nickname and
  // properties again.
  bool helloSent = false;  // what is set before it goes with the hello
  std::string appVersion = "1.12";
  std::string nickname;
  std::string userId;
  // Outlives the room: it is sent after the next hello and fills LocalPlayer while outside a room.
  net::Table localProps;
  int localActor = -1;
  bool inLobby = false;
  std::optional<RoomState> room;
  int roomCount = 0;
  bool running = true;
  bool autoSyncScene = true;
  int sendRate = 20;
  int serializationRate = 10;
  double nextSerialize = 0;
  double nextFlush = 0;
  double nextPing = 0;
  // Server time: its value at a local moment.
  uint32_t serverTimeAt = 0;
  double localAt = 0;
  // Filled by PollIncoming and drained only while running is true. The end of a link travels
  // through it too, so it keeps its place behind the messages received before it.
  std::deque<Incoming> queue;
  // Plain pointers that are not owned: a target has to be removed before it is destroyed.
  std::vector<NetworkCallbacks*> targets;
  std::map<int, Ref<NetworkView>> views;
  int nextViewSerial = 0;
  int nextRequestId = 0;
  // Conditional room-property sets not confirmed yet, with what waits for the outcome.
  std::map<int, NetworkService::PropertiesDone> pendingRoomSets;
};

ClientState& S() { return detail::Local<ClientState>(); }

double LocalNow() { return Time::unscaledTimeAsDouble(); }

// Calls f on each registered target. The second look into the live list skips a target that an
// earlier one removed during this report; a target added meanwhile first hears the next event.
template <class F>
void Report(F&& f) {
  // A copy: a target may add or remove targets while it is called.
  auto targets = S().targets;
  for (auto* t : targets)
    if (std::find(S().targets.begin(), S().targets.end(), t) != S().targets.end()) f(*t);
}

NetworkPlayer ToPlayer(const net::PlayerInfo& info) {
  NetworkPlayer p;
  p.actorNumber = info.actor;
  p.nickName = info.nickname;
  p.userId = info.userId;
  p.customProperties = info.props;
  return p;
}

// The two flags are derived, so this has to run after a player is added or localActor or master
// changes. Removing a player changes nobody else's flags and needs no call.
void MarkFlags(RoomState& room) {
  for (auto& [actor, p] : room.players) {
    p.isLocal = actor == S().localActor;
    p.isMasterClient = actor == room.master;
  }
}

// Networked objects end with the room they were made in.
void DestroyNetworkedObjects() {
  // The walk goes over a copy, and the live map is emptied first, so views that register or
  // unregister meanwhile cannot disturb the loop.
  auto views = S().views;
  S().views.clear();
  for (auto& [id, view] : views) {
    // Scene views belong to their scene, not to the room: they stay for the next room.
    if (view && net::IsSceneView(id)) S().views[id] = view;
    else if (view) Object::Destroy(view->gameObject());
  }
}

// Shared by a normal leave and a lost link; it reports nothing, so the caller picks the callback.
// The room goes first, so InRoom is already false while the objects are destroyed.
void LeaveRoomLocally() {
  S().room.reset();
  S().localActor = -1;
  S().pendingRoomSets.clear();
  DestroyNetworkedObjects();
}

// Brings the client back to Disconnected from any state. All state is reset before OnDisconnected
// is reported, so a target may call ConnectUsingSettings from inside that callback and have it
// accepted. Leaving a room this way reports OnDisconnected but not OnLeftRoom.
void EndLink(net::DisconnectCause cause) {
  auto& s = S();
  const bool wasInRoom = s.room.has_value();
  s.link = Link::Disconnected;
  s.helloSent = false;
  s.inLobby = false;
  s.queue.clear();
  // Ended after the last report: the transport may be the one calling.
  if (s.transport) {
    s.transport->Disconnect(static_cast<uint32_t>(net::DisconnectCause::ClientDisconnect));
  }
  s.transport.reset();
  if (wasInRoom) LeaveRoomLocally();
  Report([&](NetworkCallbacks& t) { t.OnDisconnected(cause); });
}

// Returns nullptr when no usable address is set, which ConnectUsingSettings turns into a failed
// connect. The last colon splits the address: "localhost:7000" gives host "localhost" and port
// 7000. A port that is not a number reads as 0 and is refused, as is 70000.
std::unique_ptr<net::ClientTransport> MakeTransport() {
  if (P().factory) return P().factory();
  const std::string& address = P().serverAddress;
  auto colon = address.rfind(':');
  if (address.empty() || colon == std::string::npos) return nullptr;
  int port = std::atoi(address.c_str() + colon + 1);
  if (port <= 0 || port > 65535) return nullptr;
  return std::make_unique<net::EnetClientTransport>(address.substr(0, colon), static_cast<uint16_t>(port));
}

// Used for local creations and for those announced by the server, so both pass the same resource
// list check. Nothing is sent from here. On failure it returns nullptr and leaves no object
// behind.
GameObject* Create(const std::string& resource, int view, int owner, int creator, bool roomObject, Vector3 pos, Quaternion rot) {
  const Prefab* prefab = NetworkResourceList::Find(resource);
  if (!prefab) {
    // The name may come from another client, so it is escaped before it reaches the log.
    Debug::LogError("network object \"" + net::EscapeForLog(resource) + "\" is not on this scene's resource list: not created");
    return nullptr;
  }
  GameObject* go = engine::Instantiate(*prefab, pos, rot);
  auto* nv = go->GetComponent<NetworkView>();
  if (!nv) {
    Debug::LogError("network object \"" + resource + "\" has no NetworkView: not created");
    Object::DestroyImmediate(go);
    return nullptr;
  }
  nv->Assign(view, owner, creator, roomObject);
  return go;
}

Vector3 ToEngine(const net::Vec3& v) { return {v.x, v.y, v.z}; }
Quaternion ToEngine(const net::Quat& q) { return Quaternion{q.x, q.y, q.z, q.w}; }

// One overload for each kind of server message. They change the state first and report afterwards,
// so a callback that asks NetworkService sees the new state.
struct Dispatcher {
  ClientState& s;

  void operator()(const net::Welcome& m) {
    // A second welcome is ignored: it would set the clock back to a raw value and report the
    // connection twice.
    if (s.link == Link::Connected) return;
    s.link = Link::Connected;
    s.userId = m.userId;
    // A first estimate without the travel time; the first accepted pong refines it.
    s.serverTimeAt = m.serverTime;
    s.localAt = LocalNow();
    Report([](NetworkCallbacks& t) { t.OnConnectedToMaster(); });
  }
  void operator()(const net::Refused& m) {
    Debug::LogWarning("the room server refused this client: " + net::EscapeForLog(m.message));
    EndLink(m.cause);
  }
  void operator()(const net::LobbyJoined&) {
    s.inLobby = true;
    Report([](NetworkCallbacks& t) { t.OnJoinedLobby(); });
  }
  void operator()(const net::LobbyLeft&) {
    s.inLobby = false;
    Report([](NetworkCallbacks& t) { t.OnLeftLobby(); });
  }
  void operator()(const net::RoomList& m) {
    s.roomCount = static_cast<int>(m.rooms.size());
    Report([&](NetworkCallbacks& t) { t.OnRoomListUpdate(m.rooms); });
  }
  void operator()(const net::RoomJoined& m) {
    if (s.room) return;
    RoomState room;
    room.name = m.name;
    room.capacity = m.capacity;
    room.props = m.props;
    room.master = m.master;
    for (auto& info : m.players) {
      // Actor numbers start at 1, because 0 stands for the room and -1 for a player outside one.
      // Entries beyond the largest room size are dropped, which bounds the map whatever the
      // message holds.
      if (info.actor <= 0 || room.players.size() >= static_cast<size_t>(net::kMaxRoomCapacity)) continue;
      room.players[info.actor] = ToPlayer(info);
    }
    // Must be set before MarkFlags, which compares every player with it.
    s.localActor = m.actor;
    s.inLobby = false;
    s.room = std::move(room);
    MarkFlags(*s.room);
    Report([](NetworkCallbacks& t) { t.OnJoinedRoom(); });
  }
  void operator()(const net::JoinFailed& m) {
    // The callback takes a 16-bit code, so a wider one is clamped instead of wrapping: 40000
    // becomes 32767.
    auto code = static_cast<int16_t>(std::clamp<int32_t>(m.code, INT16_MIN, INT16_MAX));
    if (m.random) Report([&](NetworkCallbacks& t) { t.OnJoinRandomFailed(code, m.message); });
    else Report([&](NetworkCallbacks& t) { t.OnCreateRoomFailed(code, m.message); });
  }
  void operator()(const net::RoomLeft&) {
    if (!s.room) return;
    LeaveRoomLocally();
    Report([](NetworkCallbacks& t) { t.OnLeftRoom(); });
  }
  void operator()(const net::PlayerEntered& m) {
    if (!s.room || m.player.actor <= 0 || s.room->players.count(m.player.actor)) return;
    auto p = ToPlayer(m.player);
    s.room->players[p.actorNumber] = p;
    MarkFlags(*s.room);
    // Read back after MarkFlags, because the first copy was made before its flags were set.
    p = s.room->players[p.actorNumber];
    Report([&](NetworkCallbacks& t) { t.OnPlayerEnteredRoom(p); });
  }
  void operator()(const net::PlayerLeft& m) {
    if (!s.room) return;
    auto it = s.room->players.find(m.actor);
    if (it == s.room->players.end()) return;
    // Copied before the erase, so targets still get the name and properties of the player who
    // left.
    NetworkPlayer gone = it->second;
    s.room->players.erase(it);
    Report([&](NetworkCallbacks& t) { t.OnPlayerLeftRoom(gone); });
  }
  void operator()(const net::MasterSwitched& m) {
    if (!s.room || !s.room->players.count(m.actor)) return;
    s.room->master = m.actor;
    MarkFlags(*s.room);
    NetworkPlayer master = s.room->players[m.actor];
    Report([&](NetworkCallbacks& t) { t.OnMasterClientSwitched(master); });
  }
  void operator()(const net::PropsChanged& m) {
    if (!s.room) return;
    // A Null value deletes its key and other values overwrite: {a: Null, b: 2} applied to {a: 1}
    // leaves {b: 2}.
    auto apply = [](net::Table& into, const net::Table& values) {
      for (auto& [k, v] : values) {
        if (std::holds_alternative<net::Null>(v)) into.erase(k);
        else into[k] = v;
      }
    };
    if (m.actor == 0) {
      NetworkService::PropertiesDone done;
      // Each client numbers its own requests, so another client's request 3 must not complete our
      // request 3.
      if (m.sender == s.localActor) {
        if (auto it = s.pendingRoomSets.find(m.requestId); it != s.pendingRoomSets.end()) {
          // Taken out of the map before it is called, so a callback that starts another
          // conditional set does not meet its own old entry.
          done = std::move(it->second);
          s.pendingRoomSets.erase(it);
        }
      }
      apply(s.room->props, m.values);
      Report([&](NetworkCallbacks& t) { t.OnRoomPropertiesUpdate(m.values); });
      // Runs last, when the room properties are updated and the targets have been told.
      if (done) done(true);
      return;
    }
    // A player's own keys: the server lets each write only its own (or -1 while outside).
    int actor = m.actor == -1 ? m.sender : m.actor;
    auto it = s.room->players.find(actor);
    if (it == s.room->players.end() || actor != m.sender) return;
    apply(it->second.customProperties, m.values);
    // Keeps the copy that outlives the room in step with the one inside it.
    if (actor == s.localActor) apply(s.localProps, m.values);
    NetworkPlayer p = it->second;
    Report([&](NetworkCallbacks& t) { t.OnPlayerPropertiesUpdate(p, m.values); });
  }
  void operator()(const net::PropsRefused& m) {
    NetworkService::PropertiesDone done;
    if (auto it = s.pendingRoomSets.find(m.requestId); it != s.pendingRoomSets.end()) {
      done = std::move(it->second);
      s.pendingRoomSets.erase(it);
    }
    if (m.actor != 0 || !s.room) return;
    // The values the server holds replace the stale local ones, so a retry reads them.
    for (auto& [k, v] : m.current) {
      if (std::holds_alternative<net::Null>(v)) s.room->props.erase(k);
      else s.room->props[k] = v;
    }
    // As with a confirmed set, the targets hear first and the waiting callback runs afterwards.
    Report([&](NetworkCallbacks& t) { t.OnRoomPropertiesRefused(m.requestId, m.current); });
    if (done) done(false);
  }
  void operator()(const net::RpcCall& m) {
    if (!s.room) return;
    NetworkView* view = NetworkService::FindView(m.view);
    if (!view) {
      Debug::LogWarning("network call " + net::EscapeForLog(m.method) + " for unknown view " + std::to_string(m.view) + " dropped");
      return;
    }
    view->Deliver(m.component, m.method, m.args, NetworkCallInfo{m.sender, false});
  }
  void operator()(const net::Instantiated& m) {
    if (!s.room) return;
    if (NetworkService::FindView(m.view)) {
      Debug::LogWarning("network object " + std::to_string(m.view) + " exists already: the second creation is dropped");
      return;
    }
    Create(m.resource, m.view, m.owner, m.creator, m.roomObject, ToEngine(m.position), ToEngine(m.rotation));
  }
  void operator()(const net::Destroyed& m) {
    auto it = s.views.find(m.view);
    // Nothing to do for an object that is already gone here, such as one this client destroyed
    // itself.
    if (it == s.views.end()) return;
    Ref<NetworkView> view = it->second;
    s.views.erase(it);
    if (view) Object::Destroy(view->gameObject());
  }
  void operator()(const net::StreamData& m) {
    NetworkView* view = NetworkService::FindView(m.view);
    // Values count only when they come from the view's present controller, so data still under way
    // from a former one is dropped. A view this client controls is never overwritten from outside.
    if (!view || view->ControllerActorNr() != m.sender || view->IsMine()) return;
    NetworkStream stream(m.values);
    view->ReadStream(stream);
  }
  void operator()(const net::OwnerChanged& m) {
    NetworkView* view = NetworkService::FindView(m.view);
    if (!view) return;
    view->SetOwner(m.owner, m.previous);
  }
  void operator()(const net::Pong& m) {
    double now = LocalNow();
    uint32_t sentMs = m.clientTime;
    uint32_t nowMs = static_cast<uint32_t>(static_cast<int64_t>(now * 1000));
    // Unsigned subtraction stays right when the millisecond counter wraps: sent at 4294967290 and
    // received at 10 gives 16.
    uint32_t rtt = nowMs - sentMs;
    if (rtt > 60000) return;  // not a pong of ours
    // Assumes both directions take equally long: server time 5000 with a round trip of 80 ms
    // becomes 5040 now.
    s.serverTimeAt = m.serverTime + rtt / 2;
    s.localAt = now;
  }
  void operator()(const net::NicknameChanged& m) {
    if (!s.room) return;
    auto it = s.room->players.find(m.actor);
    if (it != s.room->players.end()) it->second.nickName = net::TruncateUtf8(m.nickname, net::kMaxNicknameBytes);
  }
};

// Takes an entry already moved out of the queue, since EndLink clears the queue while this one is
// being handled.
void Dispatch(const Incoming& in) {
  if (!in.message) {
    EndLink(in.cause);
    return;
  }
  std::visit(Dispatcher{S()}, *in.message);
}

// The constants exist only so that their initializers register the two systems at startup:
// incoming messages are handled in the input phase, outgoing ones at the end of the frame.
[[maybe_unused]] const int kPollRegistered =
    Engine::AddEngineSystem(EngineSystem::Network, Phase::PlatformInput, "Network", [] { NetworkService::PollIncoming(); });
[[maybe_unused]] const int kSendRegistered =
    Engine::AddEngineSystem(EngineSystem::NetworkSend, Phase::EndOfFrame, "NetworkSend", [] { NetworkService::SendOutgoing(); });

}  // namespace

void NetworkService::SetServerAddress(std::string hostPort) { P().serverAddress = std::move(hostPort); }
const std::string& NetworkService::ServerAddress() { return P().serverAddress; }
void NetworkService::SetTransportFactory(TransportFactory factory) { P().factory = std::move(factory); }

void NetworkService::SetAppVersion(std::string version) { S().appVersion = std::move(version); }
const std::string& NetworkService::AppVersion() { return S().appVersion; }

// Returns false only when a link exists or is being made. True means the attempt began; the client
// is connected once a Welcome has been dispatched.
bool NetworkService::ConnectUsingSettings() {
  auto& s = S();
  if (s.link != Link::Disconnected) return false;
  s.transport = MakeTransport();
  // Entries left from an earlier link must not be applied to the new one. This comes before the
  // failure entry below is pushed, which it would otherwise remove.
  s.queue.clear();
  if (!s.transport) {
    Debug::LogWarning("no room server is set (--online-server HOST:PORT): not connecting");
    // Reported from the next poll, as a failed connect would be.
    s.link = Link::Connecting;
    s.queue.push_back(Incoming{std::nullopt, net::DisconnectCause::ConnectFailed});
    return true;
  }
  s.link = Link::Connecting;
  return true;
}

// Only asks the transport to close. Link, room and objects stay as they are until the end of the
// link is dispatched and EndLink runs.
void NetworkService::Disconnect() {
  auto& s = S();
  if (s.link == Link::Disconnected) return;
  if (s.transport) s.transport->Disconnect(static_cast<uint32_t>(net::DisconnectCause::ClientDisconnect));
}

bool NetworkService::IsConnected() { return S().link == Link::Connected; }
bool NetworkService::InLobby() { return S().inLobby; }
bool NetworkService::InRoom() { return S().room.has_value(); }
bool NetworkService::IsMasterClient() { return S().room && S().room->master == S().localActor; }
int NetworkService::CountOfRooms() { return S().roomCount; }
// The reference points into the room while there is one, so copy the name if it is needed after
// leaving. The same holds for RoomProperties.
const std::string& NetworkService::RoomName() {
  static const std::string none;
  return S().room ? S().room->name : none;
}
int NetworkService::RoomCapacity() { return S().room ? S().room->capacity : 0; }
const net::Table& NetworkService::RoomProperties() {
  static const net::Table none;
  return S().room ? S().room->props : none;
}

std::vector<NetworkPlayer> NetworkService::PlayerList() {
  std::vector<NetworkPlayer> out;
  if (S().room)
    for (auto& [actor, p] : S().room->players) out.push_back(p);
  return out;
}

// In a room this is the player entry; outside one it is put together from the stored nickname,
// user id and properties, with actor number -1.
NetworkPlayer NetworkService::LocalPlayer() {
  auto& s = S();
  if (s.room) {
    auto it = s.room->players.find(s.localActor);
    if (it != s.room->players.end()) return it->second;
  }
  NetworkPlayer p;
  p.actorNumber = -1;
  p.nickName = s.nickname;
  p.userId = s.userId;
  p.customProperties = s.localProps;
  p.isLocal = true;
  return p;
}

std::optional<NetworkPlayer> NetworkService::Player(int actorNumber) {
  if (!S().room) return std::nullopt;
  auto it = S().room->players.find(actorNumber);
  if (it == S().room->players.end()) return std::nullopt;
  return it->second;
}

int NetworkService::LocalActorNumber() { return S().localActor; }

// True means the request was passed to Send, not that the lobby was entered: InLobby changes when
// the server's message is dispatched. The room requests below work the same way.
bool NetworkService::JoinLobby() {
  if (!IsConnected()) return false;
  Send(net::JoinLobby{});
  return true;
}

bool NetworkService::LeaveLobby() {
  if (!IsConnected()) return false;
  Send(net::LeaveLobby{});
  return true;
}

bool NetworkService::JoinRandomRoom(const net::Table& expected, int capacity) {
  if (!IsConnected()) return false;
  Send(net::JoinRandom{expected, capacity});
  return true;
}

bool NetworkService::CreateRoom(const std::string& name, int capacity, const net::Table& props, const std::vector<std::string>& lobbyKeys) {
  if (!IsConnected()) return false;
  Send(net::CreateRoom{name, capacity, props, lobbyKeys});
  return true;
}

bool NetworkService::LeaveRoom(bool becomeInactive) {
  if (!IsConnected() || !InRoom()) return false;
  Send(net::LeaveRoom{becomeInactive});
  return true;
}

void NetworkService::SetNickName(std::string nickname) {
  auto& s = S();
  // The limit counts bytes, not characters, so names with multi-byte characters are cut after
  // fewer of them.
  s.nickname = net::TruncateUtf8(nickname, net::kMaxNicknameBytes);
  if (s.room)
    if (auto it = s.room->players.find(s.localActor); it != s.room->players.end()) it->second.nickName = s.nickname;
  // Before the hello it is enough to store the name, because the hello carries it.
  if (s.helloSent) Send(net::SetNickname{s.nickname});
}

const std::string& NetworkService::NickName() { return S().nickname; }

// Applied locally at once, without waiting for the server. Before the hello the values are only
// stored, and PollIncoming sends the whole table once the link is up.
void NetworkService::SetLocalPlayerProperties(const net::Table& values) {
  auto& s = S();
  auto apply = [&](net::Table& t) {
    for (auto& [k, v] : values) {
      if (std::holds_alternative<net::Null>(v)) t.erase(k);
      else t[k] = v;
    }
  };
  apply(s.localProps);
  if (s.room)
    if (auto it = s.room->players.find(s.localActor); it != s.room->players.end()) apply(it->second.customProperties);
  if (s.helloSent) Send(net::SetProps{s.localActor, values, false, {}, 0});
}

// Returns the request id, or 0 when not connected or not in a room; ids start at 1. A refused
// conditional set reports the same id to OnRoomPropertiesRefused.
int NetworkService::SetRoomProperties(const net::Table& values, const net::Table* expected, PropertiesDone done) {
  auto& s = S();
  if (!s.room || !IsConnected()) return 0;
  int id = ++s.nextRequestId;
  // With expected values nothing changes locally until the server answers. Say a client expects
  // {turn: 3} and sets {turn: 4}: if the server accepts, done gets true; if it already holds turn
  // 5, the local value becomes 5 and done gets false.
  if (expected) {
    s.pendingRoomSets[id] = std::move(done);
    Send(net::SetProps{0, values, true, *expected, id});
  } else {
    for (auto& [k, v] : values) {
      if (std::holds_alternative<net::Null>(v)) s.room->props.erase(k);
      else s.room->props[k] = v;
    }
    Send(net::SetProps{0, values, false, {}, id});
    // Runs before this method returns, so the callback cannot rely on the caller having the id
    // yet.
    if (done) done(true);
  }
  return id;
}

void NetworkService::SetMessageQueueRunning(bool running) { S().running = running; }
bool NetworkService::IsMessageQueueRunning() { return S().running; }
void NetworkService::SetAutomaticallySyncScene(bool sync) { S().autoSyncScene = sync; }
bool NetworkService::AutomaticallySyncScene() { return S().autoSyncScene; }
int NetworkService::SendRate() { return S().sendRate; }
// The lower bound of 1 also keeps the division by the rate in SendOutgoing away from zero.
void NetworkService::SetSendRate(int perSecond) { S().sendRate = std::clamp(perSecond, 1, 120); }
int NetworkService::SerializationRate() { return S().serializationRate; }
void NetworkService::SetSerializationRate(int perSecond) { S().serializationRate = std::clamp(perSecond, 1, 120); }

// Extends the last known server time by the local time since then: 5040 taken 0.25 s ago gives
// 5290. The value is 32 bits wide and wraps, so compare timestamps by their difference.
uint32_t NetworkService::ServerTimestamp() {
  auto& s = S();
  double elapsedMs = (LocalNow() - s.localAt) * 1000.0;
  return s.serverTimeAt + static_cast<uint32_t>(static_cast<int64_t>(std::max(0.0, elapsedMs)));
}

// Creates the object here first and then announces it, so the caller has it without waiting for
// the server. Returns nullptr, with nothing sent, when the client is outside a room, the name is
// not listed or no id is free.
GameObject* NetworkService::Instantiate(const std::string& resource, Vector3 position, Quaternion rotation, bool roomObject) {
  auto& s = S();
  if (!s.room || !IsConnected()) {
    Debug::LogError("network object \"" + resource + "\" asked for outside a room: not created");
    return nullptr;
  }
  if (roomObject && !IsMasterClient()) {
    Debug::LogError("room object \"" + resource + "\" asked for by a client that is not the master: not created");
    return nullptr;
  }
  // Create checks this again, but asking here keeps a refused name from using up an id.
  if (!NetworkResourceList::Find(resource)) {
    Debug::LogError("network object \"" + net::EscapeForLog(resource) + "\" is not on this scene's resource list: not created");
    return nullptr;
  }
  // Ids of this actor's range (room objects: below the first actor's) not in use.
  int base = roomObject ? 0 : s.localActor * net::kViewsPerActor;
  // Room objects stay below the scene views' ids.
  const int serials = roomObject ? net::kFirstSceneView - 1 : net::kViewsPerActor - 1;
  int id = 0;
  for (int tries = 0; tries < serials; ++tries) {
    // Walks 1 to serials in a circle from the last id used, so a freed id is not reused at once.
    // If kViewsPerActor were 1000, actor 2 would get 2001 to 2999 and then start over at 2001.
    // Serial 0 is never given out, which lets id 0 mean that none was found.
    s.nextViewSerial = s.nextViewSerial % serials + 1;
    if (!s.views.count(base + s.nextViewSerial)) {
      id = base + s.nextViewSerial;
      break;
    }
  }
  if (id == 0) {
    Debug::LogError("no free network view id: \"" + resource + "\" not created");
    return nullptr;
  }
  GameObject* go = Create(resource, id, roomObject ? 0 : s.localActor, s.localActor, roomObject, position, rotation);
  if (!go) return nullptr;
  Send(net::Instantiate{id, resource, {position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z, rotation.w}, roomObject});
  return go;
}

// Inside a room only the view's controller may destroy it; outside one the object is simply
// destroyed and nobody is told. An object without a NetworkView is destroyed locally in either
// case.
void NetworkService::Destroy(GameObject* object) {
  if (!object) return;
  auto* view = object->GetComponent<NetworkView>();
  if (!view) {
    Object::Destroy(object);
    return;
  }
  if (InRoom() && !view->IsMine()) {
    Debug::LogError("network object " + std::to_string(view->viewID()) + " is not this client's to destroy");
    return;
  }
  int id = view->viewID();
  // Removed at once, so the id no longer finds the object and a later Destroyed message for it
  // does nothing.
  S().views.erase(id);
  if (InRoom()) Send(net::Destroy{id});
  Object::Destroy(object);
}

void NetworkService::AddCallbackTarget(NetworkCallbacks* target) {
  auto& t = S().targets;
  if (target && std::find(t.begin(), t.end(), target) == t.end()) t.push_back(target);
}

void NetworkService::RemoveCallbackTarget(NetworkCallbacks* target) { std::erase(S().targets, target); }

NetworkView* NetworkService::FindView(int viewId) {
  auto it = S().views.find(viewId);
  return it == S().views.end() ? nullptr : it->second.get();
}

void NetworkService::RegisterView(NetworkView* view) { S().views[view->viewID()] = view; }

void NetworkService::UnregisterView(NetworkView* view) {
  auto it = S().views.find(view->viewID());
  // The id may have passed to another view by now; only the entry that still points to this view
  // is removed, so the newer one stays registered.
  if (it != S().views.end() && it->second.get() == view) S().views.erase(it);
}

// Drops the message silently when there is no link, and with an error when Encode returns nothing.
// Callers are not told, so their return values say nothing about delivery.
void NetworkService::Send(const net::ClientMessage& m, bool reliable) {
  auto& s = S();
  if (!s.transport || s.link == Link::Disconnected) return;
  auto bytes = net::Encode(m);
  if (bytes.empty()) {
    Debug::LogError("a network message over its limits was not sent");
    return;
  }
  s.transport->Send(bytes, reliable);
}

// Works in two steps: it empties the transport into the queue, then dispatches the queue if it is
// running. While paused the first step still goes on, so the link is served and the clock stays
// right.
void NetworkService::PollIncoming() {
  auto& s = S();
  if (s.transport) {
    net::TransportEvent e;
    // The transport is tested on every turn because the Disconnected case resets it inside the
    // loop.
    while (s.transport && s.transport->Poll(e)) {
      switch (e.kind) {
        case net::TransportEvent::Kind::Connected: {
          // The server's welcome, not the link, makes the client connected.
          Send(net::Hello{s.appVersion, s.nickname});
          // Goes after the hello and under actor -1, as the client has no actor number before it
          // joins a room.
          if (!s.localProps.empty()) Send(net::SetProps{-1, s.localProps, false, {}, 0});
          s.helloSent = true;
          s.nextPing = LocalNow() + kPingIntervalSeconds;
          break;
        }
        case net::TransportEvent::Kind::Received: {
          auto decoded = net::DecodeServer(e.data);
          if (auto* err = std::get_if<net::DecodeError>(&decoded)) {
            Debug::LogError("a message from the room server was refused: " + err->reason);
            break;
          }
          auto& m = std::get<net::ServerMessage>(decoded);
          // Pongs keep the clock right even while dispatch is paused.
          if (std::holds_alternative<net::Pong>(m)) {
            Dispatcher{s}(std::get<net::Pong>(m));
            break;
          }
          // Nothing drains the queue while dispatch is paused, so its length is bounded here.
          if (s.queue.size() >= kPausedMessageLimit) {
            Debug::LogError("over " + std::to_string(kPausedMessageLimit) + " network messages waited: disconnecting");
            s.transport->Disconnect(static_cast<uint32_t>(net::DisconnectCause::ClientDisconnect));
            s.queue.push_back(Incoming{std::nullopt, net::DisconnectCause::ClientDisconnect});
            break;
          }
          s.queue.push_back(Incoming{std::move(m), {}});
          break;
        }
        case net::TransportEvent::Kind::Disconnected: {
          // Causes above 7 are outside the range accepted here and become 0.
          auto cause = static_cast<net::DisconnectCause>(e.cause <= 7 ? e.cause : 0);
          s.queue.push_back(Incoming{std::nullopt, cause});
          s.transport.reset();
          break;
        }
      }
    }
  }
  // running is tested before each message, so a callback that pauses the queue holds back the
  // rest, in order, for a later poll.
  while (s.running && !s.queue.empty()) {
    Incoming in = std::move(s.queue.front());
    s.queue.pop_front();
    Dispatch(in);
  }
}

void NetworkService::SendOutgoing() {
  auto& s = S();
  // Waits for the welcome, not just the open link: the hello goes out from PollIncoming, but no
  // ping or stream before the server has accepted the client.
  if (!s.transport || s.link != Link::Connected) return;
  const double now = LocalNow();
  if (now >= s.nextPing) {
    s.nextPing = now + kPingIntervalSeconds;
    Send(net::Ping{static_cast<uint32_t>(static_cast<int64_t>(now * 1000))});
  }
  if (s.room && now >= s.nextSerialize) {
    // Counted from now, not from the time that was due, so a long frame is not followed by a
    // burst: at rate 10, a 2 s stall leads to one write instead of 20.
    s.nextSerialize = now + 1.0 / s.serializationRate;
    // Walks a copy, because WriteStream runs component code that may create or destroy views.
    for (auto& [id, ref] : std::map<int, Ref<NetworkView>>(s.views)) {
      NetworkView* view = ref.get();
      if (!view || !view->IsMine()) continue;
      NetworkStream stream(true);
      view->WriteStream(stream);
      // Sent unreliably, since the next write brings newer values; a view that wrote nothing costs
      // no message.
      if (!stream.values().empty()) Send(net::Stream{id, std::move(stream.values())}, false);
    }
  }
  // Comes after the streams, so values written in this frame can leave with this flush.
  if (now >= s.nextFlush) {
    s.nextFlush = now + 1.0 / s.sendRate;
    s.transport->Flush();
  }
}

}  // namespace engine
