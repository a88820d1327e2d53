/*
 * Runs the rooms: Poll drains the transport's events, OnReceived checks a message's rate, size,
 * form and place after the hello, and Handle acts on it by type. A client's room and actor number
 * mirror an entry in that room's actors, so Enter and LeaveCurrentRoom change both sides together.
 * A broken rule ends in Drop, which takes the client out of its room but keeps its record until
 * the transport reports the disconnect. Each room also keeps a buffer of object creations and
 * buffered calls, which Enter replays to whoever joins later.
 */
#include "net/RoomServer.h"

#include <algorithm>
#include <cstdio>

namespace net {

namespace {
// Streams from the previous controller are let through silently this long after a hand-over:
// they were sent before it learnt of the change.
constexpr uint32_t kHandOverGraceMs = 2000;
// The encoder refuses a longer array, and then the whole list would go unsent.
constexpr size_t kRoomListLimit = Limits::kArrayItems;

// Unsigned subtraction stays right across the wrap: now 5 and then 4294967290 give 11.
uint32_t Since(uint32_t now, uint32_t then) { return now - then; }  // wraps with the clock
}  // namespace

RoomServer::RoomServer(ServerTransport& transport, Clock clock, RoomServerConfig config, LogSink log)
    : transport_(transport), clock_(std::move(clock)), config_(std::move(config)), log_(std::move(log)) {
  // Guarantees that log_ can be called, as Log does not test it.
  if (!log_) log_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

void RoomServer::Log(const std::string& line) { log_("[room-server] " + line); }

std::string RoomServer::Who(const Client& c) const {
  std::string s = "client " + std::to_string(c.peer);
  // The room name was chosen by a client, so it is escaped before it reaches the log.
  if (c.actor > 0) s += " (actor " + std::to_string(c.actor) + " in \"" + EscapeForLog(c.room) + "\")";
  return s;
}

void RoomServer::Poll() {
  TransportEvent e;
  while (transport_.Poll(e)) {
    switch (e.kind) {
      case TransportEvent::Kind::Connected: OnConnected(e.peer); break;
      case TransportEvent::Kind::Received: OnReceived(e.peer, e.data); break;
      case TransportEvent::Kind::Disconnected: OnDisconnected(e.peer, e.cause); break;
    }
  }
  // Runs once per poll, after the waiting events have been handled and their answers given to the
  // transport.
  transport_.Flush();
}

void RoomServer::OnConnected(PeerId peer) {
  Client c;
  c.peer = peer;
  c.windowStart = clock_();
  clients_[peer] = c;
}

void RoomServer::OnDisconnected(PeerId peer, uint32_t cause) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  // A dropped client was logged and taken out of its room by Drop, so only its record is left to
  // erase.
  if (!it->second.dropped) {
    // The cause is a number from the transport; anything above 7, the last DisconnectCause, is
    // logged as None.
    Log(Who(it->second) + " disconnected (" + CauseName(static_cast<DisconnectCause>(cause <= 7 ? cause : 0)) + ")");
    LeaveCurrentRoom(it->second);
  }
  clients_.erase(it);
}

// The order matters. The log line comes first, while the client still has its actor and room to
// name, and the refusal is sent before the link is closed. The record is not erased here because
// the calling handlers still hold a reference to it; OnDisconnected erases it. Until then the
// dropped flag makes OnReceived ignore whatever else arrives.
void RoomServer::Drop(Client& c, DisconnectCause cause, const std::string& reason) {
  if (c.dropped) return;
  Log("refused " + Who(c) + ": " + reason);
  Send(c.peer, Refused{cause, reason});
  LeaveCurrentRoom(c);
  c.dropped = true;
  transport_.Disconnect(c.peer, static_cast<uint32_t>(cause));
}

void RoomServer::OnReceived(PeerId peer, const std::vector<uint8_t>& data) {
  auto it = clients_.find(peer);
  if (it == clients_.end() || it->second.dropped) return;
  Client& c = it->second;
  uint32_t now = clock_();
  // A fixed window, not a sliding one: the count restarts with the first message that comes 1000
  // ms or more after the window began.
  if (Since(now, c.windowStart) >= 1000) {
    c.windowStart = now;
    c.windowCount = 0;
  }
  // Every message counts, even one that will not decode. With a limit of 100, the 101st in a
  // window drops the client.
  if (++c.windowCount > config_.messagesPerSecond) return Drop(c, DisconnectCause::RuleBroken, "flood: over " + std::to_string(config_.messagesPerSecond) + " messages in a second");
  // Checked ahead of decoding, so an oversized message is never parsed.
  if (data.size() > Limits::kMessageBytes) return Drop(c, DisconnectCause::RuleBroken, "message of " + std::to_string(data.size()) + " bytes, over 16 KiB");
  auto decoded = DecodeClient(data);
  if (auto* err = std::get_if<DecodeError>(&decoded)) {
    return Drop(c, DisconnectCause::RuleBroken, err->serverKind ? "forged: " + err->reason : "malformed: " + err->reason);
  }
  const auto& m = std::get<ClientMessage>(decoded);
  // Together with the next check this makes the hello the first message and the only one of its
  // kind, so the other handlers can count on a nickname and a user id having been set.
  if (!c.welcomed && !std::holds_alternative<Hello>(m)) return Drop(c, DisconnectCause::RuleBroken, "a request before the hello");
  if (c.welcomed && std::holds_alternative<Hello>(m)) return Drop(c, DisconnectCause::RuleBroken, "a second hello");
  Handle(c, m);
}

// Picks the overload for the type the variant holds. A new client message needs its own overload:
// without one the argument would convert back to ClientMessage and this function would call itself
// without end.
void RoomServer::Handle(Client& c, const ClientMessage& m) {
  std::visit([&](const auto& msg) { Handle(c, msg); }, m);
}

void RoomServer::Handle(Client& c, const Hello& m) {
  if (m.appVersion != config_.appVersion) {
    return Drop(c, DisconnectCause::VersionMismatch,
                "application version \"" + EscapeForLog(m.appVersion) + "\" is not \"" + config_.appVersion + "\"");
  }
  // The client saying hello is not marked welcomed yet and so is not counted. With maxClients 100,
  // a count of 99 lets it in and a count of 100 refuses it.
  size_t welcomed = std::count_if(clients_.begin(), clients_.end(), [](auto& kv) { return kv.second.welcomed && !kv.second.dropped; });
  if (welcomed >= config_.maxClients) {
    return Drop(c, DisconnectCause::ServerFull, "too many users (" + std::to_string(config_.maxClients) + ")");
  }
  c.welcomed = true;
  c.nickname = TruncateUtf8(m.nickname, kMaxNicknameBytes);
  // The counter only rises, so an id is not given out again after its user has gone.
  c.userId = "user-" + std::to_string(++usersSeen_);
  Log(Who(c) + " connected as \"" + EscapeForLog(c.nickname) + "\"");
  Send(c.peer, Welcome{clock_(), c.userId});
}

void RoomServer::Handle(Client& c, const JoinLobby&) {
  // Inside a room the request is still answered, but the client is not marked as in the lobby and
  // gets no room list.
  c.inLobby = c.room.empty();
  Send(c.peer, LobbyJoined{});
  if (c.inLobby) SendRoomList(c);
}

void RoomServer::Handle(Client& c, const LeaveLobby&) {
  c.inLobby = false;
  Send(c.peer, LobbyLeft{});
}

void RoomServer::Handle(Client& c, const JoinRandom& m) {
  if (!c.room.empty()) return Send(c.peer, JoinFailed{true, ErrorCode::kInvalidOperation, "already in a room"});
  // Rooms are tried in the order they were created and the first match wins, which fills older
  // rooms before newer ones.
  for (const auto& name : roomOrder_) {
    Room& room = rooms_.at(name);
    if (!room.open || static_cast<int32_t>(room.actors.size()) >= room.capacity) continue;
    // A capacity of 0 or less in the request means any size will do.
    if (m.capacity > 0 && room.capacity != m.capacity) continue;
    bool match = std::all_of(m.expected.begin(), m.expected.end(), [&](const auto& kv) {
      auto it = room.props.find(kv.first);
      // An expected Null matches only when the room lacks the key; any other value must be present
      // and equal.
      return std::holds_alternative<Null>(kv.second) ? it == room.props.end() : it != room.props.end() && it->second == kv.second;
    });
    if (match) return Enter(c, room);
  }
  Send(c.peer, JoinFailed{true, ErrorCode::kNoRandomMatch, "No match found"});
}

void RoomServer::Handle(Client& c, const CreateRoom& m) {
  if (!c.room.empty()) return Send(c.peer, JoinFailed{false, ErrorCode::kInvalidOperation, "already in a room"});
  if (m.capacity < 1 || m.capacity > kMaxRoomCapacity) {
    return Send(c.peer, JoinFailed{false, ErrorCode::kInvalidOperation, "capacity " + std::to_string(m.capacity) + " not in 1 to 10"});
  }
  if (rooms_.size() >= config_.maxRooms) return Send(c.peer, JoinFailed{false, ErrorCode::kInvalidOperation, "too many rooms"});
  std::string name = m.name;
  if (name.empty()) {
    // Repeats because a client may have picked a name such as "room-3" for itself.
    do name = "room-" + std::to_string(++roomsNamed_);
    while (rooms_.count(name));
  } else if (rooms_.count(name)) {
    return Send(c.peer, JoinFailed{false, ErrorCode::kRoomExists, "A game with the specified id already exist."});
  }
  Room room;
  room.name = name;
  room.capacity = m.capacity;
  // Null stands for an absent key throughout, so it is not stored.
  for (auto& [k, v] : m.props)
    if (!std::holds_alternative<Null>(v)) room.props[k] = v;
  room.lobbyKeys = m.lobbyKeys;
  // Enter needs the room that lives in the map, as the local one has been moved from. The creator
  // enters within this same call, so no room is left standing empty.
  Room& stored = rooms_[name] = std::move(room);
  roomOrder_.push_back(name);
  Log(Who(c) + " created \"" + EscapeForLog(name) + "\"");
  Enter(c, stored);
}

// Puts a client into a room that the caller has found fit to join; neither capacity nor the open
// flag is checked here. Actor numbers rise and are not reused within a room, so a number kept by
// an older message cannot come to mean a later player.
void RoomServer::Enter(Client& c, Room& room) {
  c.inLobby = false;
  c.room = room.name;
  c.actor = room.nextActor++;
  // Registered before the player list is built, so that the list includes the joiner.
  room.actors[c.actor] = c.peer;
  // Negative means nobody has entered yet, so the first actor becomes master.
  if (room.master < 0) room.master = c.actor;
  RoomJoined joined;
  joined.name = room.name;
  joined.actor = c.actor;
  joined.master = room.master;
  joined.capacity = room.capacity;
  joined.props = room.props;
  for (auto& [actor, peer] : room.actors) joined.players.push_back(InfoOf(clients_.at(peer)));
  Send(c.peer, joined);
  // Then the room's history in the order it happened: objects and buffered calls.
  for (const auto& entry : room.buffer) {
    if (entry.isObject) {
      // at() relies on DestroyObject removing an object and its buffer entry together. The owner
      // sent is the current one, while the position is still that of the creation, since streams
      // are not stored.
      const Object& o = room.objects.at(entry.view);
      Send(c.peer, Instantiated{o.owner, o.creator, o.view, o.resource, o.position, o.rotation, o.roomObject});
    } else {
      Send(c.peer, entry.call);
    }
  }
  // Sent after the joiner's own messages and to the others only; the joiner has itself in the list
  // it was sent.
  SendTo(room, PlayerEntered{InfoOf(c)}, c.actor);
  Log(Who(c) + " joined");
  RoomListChanged();
}

void RoomServer::Handle(Client& c, const LeaveRoom&) {
  if (c.room.empty()) return;
  LeaveCurrentRoom(c);
  Send(c.peer, RoomLeft{});
}

// Does nothing for a client outside a room, so Drop and OnDisconnected can call it freely. The
// client is unlinked first, which keeps it from receiving the notices sent below.
void RoomServer::LeaveCurrentRoom(Client& c) {
  Room* room = RoomOf(c);
  if (!room) return;
  const int32_t actor = c.actor;
  room->actors.erase(actor);
  c.room.clear();
  c.actor = -1;
  // Lets SetProps accept a request that still names the old number because it was sent before the
  // client learnt that it had left.
  c.previousActor = actor;
  Log("actor " + std::to_string(actor) + " left \"" + EscapeForLog(room->name) + "\"");
  // The last player takes the room along with its objects and buffer. The room pointer is dead
  // after the erase, hence the return.
  if (room->actors.empty()) {
    roomOrder_.erase(std::find(roomOrder_.begin(), roomOrder_.end(), room->name));
    rooms_.erase(room->name);
    RoomListChanged();
    return;
  }
  // Collected first because DestroyObject erases from the map being walked.
  std::vector<int32_t> gone;
  for (auto& [view, o] : room->objects)
    if (!o.roomObject && o.creator == actor) gone.push_back(view);
  for (int32_t view : gone) DestroyObject(*room, view, 0);
  // Calls this actor made on surviving objects go too, so later joiners get no calls from a player
  // they never met.
  std::erase_if(room->buffer, [&](const BufferEntry& e) { return !e.isObject && e.call.sender == actor; });
  const bool masterLeft = room->master == actor;
  if (masterLeft) room->master = room->actors.begin()->first;  // the lowest actor left
  for (auto& [view, o] : room->objects) {
    if (o.owner != actor) continue;
    // What is left was made by others or belongs to the room. If actor 2 held an object created by
    // actor 1, it goes back to 1; a room object goes back to 0. The creator must still be here, or
    // the object would have been destroyed when it left.
    int32_t back = o.roomObject ? 0 : o.creator;
    SendTo(*room, OwnerChanged{view, back, actor}, 0);
    o.owner = back;
  }
  SendTo(*room, PlayerLeft{actor}, 0);
  if (masterLeft) SendTo(*room, MasterSwitched{room->master}, 0);
  RoomListChanged();
}

// Makes a record for a scene view, 900 to 999, on its first use, so that its control can be
// tracked like that of other objects. Such a record gets no buffer entry, so joiners are not told
// to create it. Other unknown ids give nullptr.
RoomServer::Object* RoomServer::FindObject(Room& room, int32_t view) {
  auto it = room.objects.find(view);
  if (it != room.objects.end()) return &it->second;
  if (!IsSceneView(view)) return nullptr;
  Object& o = room.objects[view];
  o.view = view;
  o.roomObject = true;
  o.scene = true;
  return &o;
}

void RoomServer::DestroyObject(Room& room, int32_t view, int32_t except) {
  room.objects.erase(view);
  // Removes the creation and every buffered call on the view, so that a joiner is not sent calls
  // for an object it never gets.
  std::erase_if(room.buffer, [&](const BufferEntry& e) { return e.view == view; });
  SendTo(room, Destroyed{view}, except);
}

void RoomServer::Handle(Client& c, const SetProps& m) {
  Table* target = nullptr;
  Room* room = RoomOf(c);
  if (m.actor == 0) {
    if (!room) return Send(c.peer, PropsRefused{0, m.requestId, {}});
    // Room properties may be written by anyone in the room, not just the master.
    target = &room->props;
  } else if (m.actor == c.actor || m.actor == -1 || m.actor == c.previousActor) {
    // Its own: -1 is "me outside a room", and a request may cross a join or a leave.
    target = &c.props;
  } else {
    return Drop(c, DisconnectCause::RuleBroken, "properties of actor " + std::to_string(m.actor) + " written by another");
  }
  // Compare and set: all expected keys are checked before anything is written, with a missing key
  // counting as Null. If the sender expects round 3 and the server holds 4, nothing changes and
  // the refusal returns 4, so the sender can try again from there.
  if (m.conditional) {
    Table current;
    bool stale = false;
    for (auto& [k, expected] : m.expected) {
      auto it = target->find(k);
      Value held = it == target->end() ? Value(Null{}) : it->second;
      if (held != expected) stale = true;
      current[k] = held;
    }
    if (stale) return Send(c.peer, PropsRefused{m.actor, m.requestId, current});
  }
  // Works on a copy because the key limit can only be judged after the merge; when it is exceeded
  // the stored table stays as it was.
  Table next = *target;
  for (auto& [k, v] : m.values) {
    if (std::holds_alternative<Null>(v)) next.erase(k);
    else next[k] = v;
  }
  if (next.size() > Limits::kTableKeys) return Send(c.peer, PropsRefused{m.actor, m.requestId, {}});
  *target = std::move(next);
  if (room) {
    // Carries just the values that were set, with Null for removed keys, and not the whole table.
    PropsChanged changed{m.actor, m.values, c.actor, m.requestId};
    // A conditional set is confirmed to its sender too; a plain one it has applied already.
    SendTo(*room, changed, m.conditional ? 0 : c.actor);
  } else if (m.conditional) {
    Send(c.peer, PropsChanged{m.actor, m.values, c.actor, m.requestId});
  }
}

void RoomServer::Handle(Client& c, const SetNickname& m) {
  c.nickname = TruncateUtf8(m.nickname, kMaxNicknameBytes);
  if (Room* room = RoomOf(c)) SendTo(*room, NicknameChanged{c.actor, c.nickname}, c.actor);
}

void RoomServer::Handle(Client& c, const Rpc& m) {
  Room* room = RoomOf(c);
  if (!room) return;
  if (!FindObject(*room, m.view)) {
    Log("call " + EscapeForLog(m.method) + " on unknown view " + std::to_string(m.view) + " from " + Who(c) + " ignored");
    return;
  }
  // The sender is filled in from the connection; the message has no field in which a client could
  // claim to be another.
  RpcCall call{c.actor, m.view, m.component, m.method, m.args};
  if (m.target == RpcTarget::AllBuffered) {
    // Runs before the limits are counted, so replacing a call does not use up another place.
    // Earlier calls of other senders are replaced too.
    if (m.keepLastOnly) {
      std::erase_if(room->buffer, [&](const BufferEntry& e) {
        return !e.isObject && e.view == m.view && e.call.component == m.component && e.call.method == m.method;
      });
    }
    size_t mine = std::count_if(room->buffer.begin(), room->buffer.end(), [&](const BufferEntry& e) { return !e.isObject && e.call.sender == c.actor; });
    if (mine >= config_.actorBufferLimit) return Drop(c, DisconnectCause::RuleBroken, "buffered flood: over " + std::to_string(config_.actorBufferLimit) + " buffered calls");
    size_t calls = std::count_if(room->buffer.begin(), room->buffer.end(), [](const BufferEntry& e) { return !e.isObject; });
    // A full room buffer is not held against the sender: the call still reaches those present and
    // is only missed by later joiners.
    if (calls >= config_.roomBufferLimit) {
      Log("buffer of \"" + EscapeForLog(room->name) + "\" full: " + EscapeForLog(m.method) + " sent unbuffered");
    } else {
      room->buffer.push_back({false, m.view, call});
    }
  }
  if (m.target == RpcTarget::MasterClient) {
    // at() holds because LeaveCurrentRoom names a new master whenever the old one goes. A master
    // that calls itself gets the call back from here.
    Send(room->actors.at(room->master), call);
  } else {
    SendTo(*room, call, c.actor);
  }
}

void RoomServer::Handle(Client& c, const Instantiate& m) {
  Room* room = RoomOf(c);
  if (!room) return;
  if (!config_.allowedResources.count(m.resource)) return Drop(c, DisconnectCause::RuleBroken, "resource \"" + EscapeForLog(m.resource) + "\" is not allowed");
  if (m.roomObject && c.actor != room->master) return Drop(c, DisconnectCause::RuleBroken, "a room object from a client that is not the master");
  // Actor 3 may use 3001 to 3999, but not 3000. Room objects take 1 to 899, below the scene views.
  bool idOk = m.roomObject ? (m.view > 0 && m.view < kFirstSceneView)
                           : (m.view / kViewsPerActor == c.actor && m.view % kViewsPerActor != 0);
  if (!idOk) return Drop(c, DisconnectCause::RuleBroken, "view id " + std::to_string(m.view) + " is not the sender's");
  if (room->objects.count(m.view)) return Drop(c, DisconnectCause::RuleBroken, "view id " + std::to_string(m.view) + " taken");
  size_t count = std::count_if(room->objects.begin(), room->objects.end(), [&](auto& kv) {
    // Scene records are left out because FindObject makes them on its own; they must not use up
    // the master's allowance.
    return m.roomObject ? kv.second.roomObject && !kv.second.scene : !kv.second.roomObject && kv.second.creator == c.actor;
  });
  if (count >= (m.roomObject ? config_.roomObjectLimit : config_.objectsPerActor)) return Drop(c, DisconnectCause::RuleBroken, "too many objects");
  Object o;
  o.view = m.view;
  o.owner = m.roomObject ? 0 : c.actor;
  o.creator = c.actor;
  o.roomObject = m.roomObject;
  o.resource = m.resource;
  o.position = m.position;
  o.rotation = m.rotation;
  room->objects[m.view] = o;
  // Added together with the object, since Enter looks up an object for each such entry.
  room->buffer.push_back({true, m.view, {}});
  SendTo(*room, Instantiated{o.owner, o.creator, o.view, o.resource, o.position, o.rotation, o.roomObject}, c.actor);
}

void RoomServer::Handle(Client& c, const Destroy& m) {
  Room* room = RoomOf(c);
  if (!room) return;
  auto it = room->objects.find(m.view);
  if (it == room->objects.end()) return;  // gone already (its creator left)
  // Checked after the lookup, so destroying an object that has already gone is ignored and does
  // not drop the client.
  if (Controller(*room, it->second) != c.actor) return Drop(c, DisconnectCause::RuleBroken, "destroy of view " + std::to_string(m.view) + " it does not control");
  DestroyObject(*room, m.view, c.actor);
}

void RoomServer::Handle(Client& c, const Stream& m) {
  Room* room = RoomOf(c);
  if (!room) return;
  // FindObject and not a plain lookup, so that the first stream of a scene view is accepted.
  Object* found = FindObject(*room, m.view);
  if (!found) return;
  Object& o = *found;
  if (Controller(*room, o) != c.actor) {
    // Only the controller before the latest hand-over gets this grace. After a change at 10000,
    // its stream at 11500 is ignored and one at 12000 drops it.
    if (o.lastController == c.actor && Since(clock_(), o.handedOverAt) < kHandOverGraceMs) return;
    return Drop(c, DisconnectCause::RuleBroken, "stream of view " + std::to_string(m.view) + " it does not control");
  }
  // Sent unreliably and not kept.
  SendTo(*room, StreamData{c.actor, m.view, m.values}, c.actor, false);
}

void RoomServer::Handle(Client& c, const TransferOwnership& m) {
  Room* room = RoomOf(c);
  if (!room) return;
  auto it = room->objects.find(m.view);
  if (it == room->objects.end()) return;
  Object& o = it->second;
  if (Controller(*room, o) != c.actor && c.actor != room->master) {
    return Drop(c, DisconnectCause::RuleBroken, "ownership of view " + std::to_string(m.view) + " moved by neither owner nor master");
  }
  // Owner 0 is open to room objects only. For a player's object it fails the next check, as no
  // actor has that number, and the request is ignored.
  bool toRoom = m.newOwner == 0 && o.roomObject;
  if (!toRoom && !room->actors.count(m.newOwner)) return;  // the new owner has left meanwhile
  // Must be read before the owner changes, or Stream would give the grace to the new controller.
  o.lastController = Controller(*room, o);
  o.handedOverAt = clock_();
  int32_t previous = o.owner;
  o.owner = m.newOwner;
  // Goes to everyone, the sender included, so all clients learn of the change from the server.
  SendTo(*room, OwnerChanged{m.view, m.newOwner, previous}, 0);
}

void RoomServer::Handle(Client& c, const Ping& m) { Send(c.peer, Pong{m.clientTime, clock_()}); }

RoomServer::Room* RoomServer::RoomOf(const Client& c) {
  if (c.room.empty()) return nullptr;
  auto it = rooms_.find(c.room);
  return it == rooms_.end() ? nullptr : &it->second;
}

PlayerInfo RoomServer::InfoOf(const Client& c) const { return PlayerInfo{c.actor, c.nickname, c.userId, c.props}; }

void RoomServer::Send(PeerId peer, const ServerMessage& m, bool reliable) {
  auto bytes = Encode(m);
  if (bytes.empty()) {
    Log("a message to client " + std::to_string(peer) + " was over its limits and not sent");
    return;
  }
  transport_.Send(peer, bytes, reliable);
}

void RoomServer::SendTo(const Room& room, const ServerMessage& m, int32_t exceptActor, bool reliable) {
  // Encoded once, and the same bytes go to each recipient. Passing 0 as exceptActor leaves nobody
  // out.
  auto bytes = Encode(m);
  if (bytes.empty()) {
    Log("a message to room \"" + EscapeForLog(room.name) + "\" was over its limits and not sent");
    return;
  }
  for (auto& [actor, peer] : room.actors)
    if (actor != exceptActor) transport_.Send(peer, bytes, reliable);
}

void RoomServer::SendRoomList(Client& c) {
  RoomList list;
  for (const auto& name : roomOrder_) {
    // Cuts the list after the oldest rooms; the newest are the ones left out.
    if (list.rooms.size() >= kRoomListLimit) break;
    const Room& r = rooms_.at(name);
    RoomInfo info{r.name, static_cast<int32_t>(r.actors.size()), r.capacity, r.open, {}};
    // Shows only the properties named at creation, and skips a name the room has no value for.
    for (auto& key : r.lobbyKeys)
      if (auto it = r.props.find(key); it != r.props.end()) info.lobbyProps[key] = it->second;
    list.rooms.push_back(std::move(info));
  }
  Send(c.peer, list);
}

void RoomServer::RoomListChanged() {
  // Each client in the lobby gets the whole list again, not just the change.
  for (auto& [peer, c] : clients_)
    if (c.inLobby && !c.dropped) SendRoomList(c);
}

std::vector<std::string> RoomServer::RoomNames() const { return roomOrder_; }

// The pointer leads into the live room and is valid only until that room is removed; null means
// there is no such room.
const Table* RoomServer::RoomProps(const std::string& room) const {
  auto it = rooms_.find(room);
  return it == rooms_.end() ? nullptr : &it->second.props;
}

const Table* RoomServer::PlayerProps(const std::string& room, int32_t actor) const {
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return nullptr;
  auto a = it->second.actors.find(actor);
  if (a == it->second.actors.end()) return nullptr;
  // at() holds because a client leaves its room before its record is erased.
  return &clients_.at(a->second).props;
}

std::vector<int32_t> RoomServer::Actors(const std::string& room) const {
  std::vector<int32_t> out;
  if (auto it = rooms_.find(room); it != rooms_.end())
    for (auto& [actor, peer] : it->second.actors) out.push_back(actor);
  return out;
}

int32_t RoomServer::Master(const std::string& room) const {
  auto it = rooms_.find(room);
  return it == rooms_.end() ? -1 : it->second.master;
}

// Maps view ids to owners, with 0 for objects that no single player owns; scene views appear once
// they have been used.
std::map<int32_t, int32_t> RoomServer::Objects(const std::string& room) const {
  std::map<int32_t, int32_t> out;
  if (auto it = rooms_.find(room); it != rooms_.end())
    for (auto& [view, o] : it->second.objects) out[view] = o.owner;
  return out;
}

size_t RoomServer::BufferedCalls(const std::string& room) const {
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return 0;
  return std::count_if(it->second.buffer.begin(), it->second.buffer.end(), [](const BufferEntry& e) { return !e.isObject; });
}

}  // namespace net
