#pragma once
// The messages between a game client and the room server. Each message is a kind byte and
// its fields in declaration order; one Fields() per message serves encoding and decoding.
// Client kinds and server kinds are apart, so a client that sends what only the server may
// send (a call stamped with a sender, an object's creation on someone's behalf) is found out
// by the kind alone.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/Codec.h"
#include "net/Value.h"

namespace net {

// Why a connection ended; the server sends it with its refusal and as the disconnect data.
enum class DisconnectCause : uint8_t {
  None = 0,
  ClientDisconnect = 1,   // the client asked for it
  ConnectFailed = 2,      // no server answered
  Timeout = 3,            // the link went silent
  VersionMismatch = 4,    // another application version
  ServerFull = 5,         // too many users
  RuleBroken = 6,         // a malformed, oversized, flooding or forbidden message
  ServerShutdown = 7,
};
const char* CauseName(DisconnectCause cause);

// Who receives a remote call.
enum class RpcTarget : uint8_t {
  All = 0,          // everyone; the sender runs it itself before the send returns
  Others = 1,
  MasterClient = 2,
  AllBuffered = 3,  // as All, and kept for players who join later
};

// Error codes of refused room operations.
struct ErrorCode {
  static constexpr int32_t kNoRandomMatch = 32760;
  static constexpr int32_t kRoomExists = 32766;
  static constexpr int32_t kRoomFull = 32765;
  static constexpr int32_t kRoomClosed = 32764;
  static constexpr int32_t kInvalidOperation = -2;
};

constexpr int32_t kMaxRoomCapacity = 10;
constexpr size_t kMaxNicknameBytes = 64;
// View ids of a player's objects are actor * kViewsPerActor + n (n from 1); room objects use
// ids below kViewsPerActor.
constexpr int32_t kViewsPerActor = 1000;
// Room-object ids from here up to kViewsPerActor are objects of a scene every client loads (a
// mode's manager, the ghosts of a map): they exist in every room without being created, are
// driven by the master, and are never created over the network.
constexpr int32_t kFirstSceneView = 900;
constexpr bool IsSceneView(int32_t view) { return view >= kFirstSceneView && view < kViewsPerActor; }

struct PlayerInfo {
  int32_t actor = -1;
  std::string nickname;
  std::string userId;  // given by the server at the welcome, unique while it runs
  Table props;
  template <class A>
  void Fields(A& a) {
    a(actor), a(nickname), a(userId), a(props);
  }
};

struct RoomInfo {
  std::string name;
  int32_t players = 0;
  int32_t capacity = 0;
  bool open = true;
  Table lobbyProps;
  template <class A>
  void Fields(A& a) {
    a(name), a(players), a(capacity), a(open), a(lobbyProps);
  }
};

// ---- client to server ----
struct Hello {
  static constexpr uint8_t kKind = 1;
  std::string appVersion;
  std::string nickname;
  template <class A> void Fields(A& a) { a(appVersion), a(nickname); }
};
struct JoinLobby {
  static constexpr uint8_t kKind = 2;
  template <class A> void Fields(A&) {}
};
struct LeaveLobby {
  static constexpr uint8_t kKind = 3;
  template <class A> void Fields(A&) {}
};
struct JoinRandom {
  static constexpr uint8_t kKind = 4;
  Table expected;
  int32_t capacity = 0;
  template <class A> void Fields(A& a) { a(expected), a(capacity); }
};
struct CreateRoom {
  static constexpr uint8_t kKind = 5;
  std::string name;  // empty: the server names it
  int32_t capacity = 0;
  Table props;
  std::vector<std::string> lobbyKeys;
  template <class A> void Fields(A& a) { a(name), a(capacity), a(props), a(lobbyKeys); }
};
struct LeaveRoom {
  static constexpr uint8_t kKind = 6;
  bool becomeInactive = false;  // taken as a plain leave: this server keeps no inactive places
  template <class A> void Fields(A& a) { a(becomeInactive); }
};
struct SetProps {
  static constexpr uint8_t kKind = 7;
  int32_t actor = 0;  // 0: the room's properties; otherwise the sender's own actor number
  Table values;
  bool conditional = false;
  Table expected;  // with `conditional`: every key must hold this value (Null: absent)
  int32_t requestId = 0;
  template <class A> void Fields(A& a) { a(actor), a(values), a(conditional), a(expected), a(requestId); }
};
struct SetNickname {
  static constexpr uint8_t kKind = 8;
  std::string nickname;
  template <class A> void Fields(A& a) { a(nickname); }
};
struct Rpc {
  static constexpr uint8_t kKind = 9;
  int32_t view = 0;
  RpcTarget target = RpcTarget::All;
  std::string component;
  std::string method;
  std::vector<Value> args;
  bool keepLastOnly = false;  // buffered: replaces an earlier buffered call of this view and method
  template <class A> void Fields(A& a) { a(view), a(target), a(component), a(method), a(args), a(keepLastOnly); }
};
struct Instantiate {
  static constexpr uint8_t kKind = 10;
  int32_t view = 0;
  std::string resource;
  Vec3 position;
  Quat rotation;
  bool roomObject = false;
  template <class A> void Fields(A& a) { a(view), a(resource), a(position), a(rotation), a(roomObject); }
};
struct Destroy {
  static constexpr uint8_t kKind = 11;
  int32_t view = 0;
  template <class A> void Fields(A& a) { a(view); }
};
struct Stream {
  static constexpr uint8_t kKind = 12;
  int32_t view = 0;
  std::vector<Value> values;
  template <class A> void Fields(A& a) { a(view), a(values); }
};
struct TransferOwnership {
  static constexpr uint8_t kKind = 13;
  int32_t view = 0;
  int32_t newOwner = 0;
  template <class A> void Fields(A& a) { a(view), a(newOwner); }
};
struct Ping {
  static constexpr uint8_t kKind = 14;
  uint32_t clientTime = 0;
  template <class A> void Fields(A& a) { a(clientTime); }
};

using ClientMessage = std::variant<Hello, JoinLobby, LeaveLobby, JoinRandom, CreateRoom, LeaveRoom, SetProps,
                                   SetNickname, Rpc, Instantiate, Destroy, Stream, TransferOwnership, Ping>;

// ---- server to client ----
struct Welcome {
  static constexpr uint8_t kKind = 64;
  uint32_t serverTime = 0;
  std::string userId;
  template <class A> void Fields(A& a) { a(serverTime), a(userId); }
};
struct Refused {
  static constexpr uint8_t kKind = 65;
  DisconnectCause cause = DisconnectCause::None;
  std::string message;
  template <class A> void Fields(A& a) { a(cause), a(message); }
};
struct LobbyJoined {
  static constexpr uint8_t kKind = 66;
  template <class A> void Fields(A&) {}
};
struct LobbyLeft {
  static constexpr uint8_t kKind = 67;
  template <class A> void Fields(A&) {}
};
struct RoomList {
  static constexpr uint8_t kKind = 68;
  std::vector<RoomInfo> rooms;
  template <class A> void Fields(A& a) { a(rooms); }
};
struct RoomJoined {
  static constexpr uint8_t kKind = 69;
  std::string name;
  int32_t actor = -1;
  int32_t master = -1;
  int32_t capacity = 0;
  Table props;
  std::vector<PlayerInfo> players;  // in actor order, the joiner included
  template <class A> void Fields(A& a) { a(name), a(actor), a(master), a(capacity), a(props), a(players); }
};
struct JoinFailed {
  static constexpr uint8_t kKind = 70;
  bool random = false;  // a random join; otherwise a creation
  int32_t code = 0;
  std::string message;
  template <class A> void Fields(A& a) { a(random), a(code), a(message); }
};
struct RoomLeft {
  static constexpr uint8_t kKind = 71;
  template <class A> void Fields(A&) {}
};
struct PlayerEntered {
  static constexpr uint8_t kKind = 72;
  PlayerInfo player;
  template <class A> void Fields(A& a) { a(player); }
};
struct PlayerLeft {
  static constexpr uint8_t kKind = 73;
  int32_t actor = 0;
  template <class A> void Fields(A& a) { a(actor); }
};
struct MasterSwitched {
  static constexpr uint8_t kKind = 74;
  int32_t actor = 0;
  template <class A> void Fields(A& a) { a(actor); }
};
struct PropsChanged {
  static constexpr uint8_t kKind = 75;
  int32_t actor = 0;  // 0: room
  Table values;
  int32_t sender = 0;
  int32_t requestId = 0;
  template <class A> void Fields(A& a) { a(actor), a(values), a(sender), a(requestId); }
};
struct PropsRefused {
  static constexpr uint8_t kKind = 76;
  int32_t actor = 0;
  int32_t requestId = 0;
  Table current;  // the values of the expected keys as the server holds them
  template <class A> void Fields(A& a) { a(actor), a(requestId), a(current); }
};
struct RpcCall {
  static constexpr uint8_t kKind = 77;
  int32_t sender = 0;
  int32_t view = 0;
  std::string component;
  std::string method;
  std::vector<Value> args;
  template <class A> void Fields(A& a) { a(sender), a(view), a(component), a(method), a(args); }
};
struct Instantiated {
  static constexpr uint8_t kKind = 78;
  int32_t owner = 0;  // 0: driven by the master client
  int32_t creator = 0;
  int32_t view = 0;
  std::string resource;
  Vec3 position;
  Quat rotation;
  bool roomObject = false;
  template <class A> void Fields(A& a) { a(owner), a(creator), a(view), a(resource), a(position), a(rotation), a(roomObject); }
};
struct Destroyed {
  static constexpr uint8_t kKind = 79;
  int32_t view = 0;
  template <class A> void Fields(A& a) { a(view); }
};
struct StreamData {
  static constexpr uint8_t kKind = 80;
  int32_t sender = 0;
  int32_t view = 0;
  std::vector<Value> values;
  template <class A> void Fields(A& a) { a(sender), a(view), a(values); }
};
struct OwnerChanged {
  static constexpr uint8_t kKind = 81;
  int32_t view = 0;
  int32_t owner = 0;
  int32_t previous = 0;
  template <class A> void Fields(A& a) { a(view), a(owner), a(previous); }
};
struct Pong {
  static constexpr uint8_t kKind = 82;
  uint32_t clientTime = 0;
  uint32_t serverTime = 0;
  template <class A> void Fields(A& a) { a(clientTime), a(serverTime); }
};
struct NicknameChanged {
  static constexpr uint8_t kKind = 83;
  int32_t actor = 0;
  std::string nickname;
  template <class A> void Fields(A& a) { a(actor), a(nickname); }
};

using ServerMessage = std::variant<Welcome, Refused, LobbyJoined, LobbyLeft, RoomList, RoomJoined, JoinFailed, RoomLeft,
                                   PlayerEntered, PlayerLeft, MasterSwitched, PropsChanged, PropsRefused, RpcCall,
                                   Instantiated, Destroyed, StreamData, OwnerChanged, Pong, NicknameChanged>;

// Encoding fails (empty result) when a field is over its limit or the message over 16 KiB.
std::vector<uint8_t> Encode(const ClientMessage& m);
std::vector<uint8_t> Encode(const ServerMessage& m);

struct DecodeError {
  std::string reason;
  bool serverKind = false;  // a server's message sent by a client (or the reverse)
};
// Refuses trailing bytes, unknown kinds and every bounded-read failure.
std::variant<ClientMessage, DecodeError> DecodeClient(std::span<const uint8_t> bytes);
std::variant<ServerMessage, DecodeError> DecodeServer(std::span<const uint8_t> bytes);

}  // namespace net
