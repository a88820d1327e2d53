#pragma once
// The room server's logic: connections checked by application version and user count, the
// default lobby with its room list, random join and creation of rooms, actors, properties,
// networked objects, remote calls with their buffer for later joiners, streams and ownership.
// It trusts nothing a client sends: every message is decoded with bounds, every operation is
// checked against the sender's rights, and a client that breaks a rule is dropped with a
// cause while the others go on untouched. Time comes from an injected clock (milliseconds,
// wrapping), so tests step it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/Protocol.h"
#include "net/Transport.h"

namespace net {

struct RoomServerConfig {
  std::string appVersion = "1.12";
  size_t maxClients = 100;
  size_t maxRooms = 256;
  size_t roomBufferLimit = 512;   // buffered calls of a room
  size_t actorBufferLimit = 64;   // buffered calls one actor has in its room
  size_t objectsPerActor = 32;
  size_t roomObjectLimit = 64;
  int messagesPerSecond = 600;    // more in one second is a flood
  // What clients may create over the network; anything else is refused.
  std::set<std::string> allowedResources = {"PF_TestMultiPlayer", "PF_FreeFlightPlayerModel",
                                            // the online ghost battle's player, box and attacks
                                            "PF_MultiBattlePlayer", "PF_MultiplayerItem_ItemBox", "PF_MultiplayerItem_Bomb",
                                            "PF_MultiplayerItem_Laser", "PF_MultiplayerItem_Laser_Cone",
                                            "PF_MultiBattleLockOnGuidedBulletManager", "PF_MultiBattleMagicBulletFiredBullet"};
};

class RoomServer {
 public:
  using Clock = std::function<uint32_t()>;
  using LogSink = std::function<void(const std::string&)>;

  RoomServer(ServerTransport& transport, Clock clock, RoomServerConfig config = {}, LogSink log = {});

  // Handles everything the transport has received.
  void Poll();

  // What the server holds, for tests and the server's own status lines.
  size_t ClientCount() const { return clients_.size(); }
  std::vector<std::string> RoomNames() const;
  const Table* RoomProps(const std::string& room) const;
  const Table* PlayerProps(const std::string& room, int32_t actor) const;
  std::vector<int32_t> Actors(const std::string& room) const;
  int32_t Master(const std::string& room) const;
  // View id -> owner (0: room object).
  std::map<int32_t, int32_t> Objects(const std::string& room) const;
  size_t BufferedCalls(const std::string& room) const;

 private:
  struct Client {
    PeerId peer = 0;
    bool welcomed = false;
    bool dropped = false;
    std::string nickname;
    std::string userId;
    Table props;
    bool inLobby = false;
    std::string room;
    int32_t actor = -1;
    int32_t previousActor = -1;  // its actor in the room it just left: requests crossing the leave
    uint32_t windowStart = 0;
    int windowCount = 0;
  };
  struct Object {
    int32_t view = 0;
    int32_t owner = 0;
    int32_t creator = 0;
    bool roomObject = false;
    std::string resource;
    Vec3 position;
    Quat rotation;
    int32_t lastController = 0;  // streams from it are let through silently for a moment
    uint32_t handedOverAt = 0;
    bool scene = false;  // a scene view: not counted against the room-object limit
  };
  struct BufferEntry {
    bool isObject = false;
    int32_t view = 0;
    RpcCall call;  // calls only
  };
  struct Room {
    std::string name;
    int32_t capacity = 0;
    bool open = true;
    Table props;
    std::vector<std::string> lobbyKeys;
    std::map<int32_t, PeerId> actors;
    int32_t nextActor = 1;
    int32_t master = -1;
    std::map<int32_t, Object> objects;
    std::deque<BufferEntry> buffer;
  };

  void OnConnected(PeerId peer);
  void OnReceived(PeerId peer, const std::vector<uint8_t>& data);
  void OnDisconnected(PeerId peer, uint32_t cause);
  void Drop(Client& c, DisconnectCause cause, const std::string& reason);

  void Handle(Client& c, const ClientMessage& m);
  void Handle(Client& c, const Hello& m);
  void Handle(Client& c, const JoinLobby& m);
  void Handle(Client& c, const LeaveLobby& m);
  void Handle(Client& c, const JoinRandom& m);
  void Handle(Client& c, const CreateRoom& m);
  void Handle(Client& c, const LeaveRoom& m);
  void Handle(Client& c, const SetProps& m);
  void Handle(Client& c, const SetNickname& m);
  void Handle(Client& c, const Rpc& m);
  void Handle(Client& c, const Instantiate& m);
  void Handle(Client& c, const Destroy& m);
  void Handle(Client& c, const Stream& m);
  void Handle(Client& c, const TransferOwnership& m);
  void Handle(Client& c, const Ping& m);

  void Enter(Client& c, Room& room);
  void LeaveCurrentRoom(Client& c);
  void DestroyObject(Room& room, int32_t view, int32_t except);
  Room* RoomOf(const Client& c);
  // The room's object of a view id; a scene view is made on first use as a room object.
  Object* FindObject(Room& room, int32_t view);
  int32_t Controller(const Room& room, const Object& o) const { return o.owner != 0 ? o.owner : room.master; }
  PlayerInfo InfoOf(const Client& c) const;

  void Send(PeerId peer, const ServerMessage& m, bool reliable = true);
  void SendTo(const Room& room, const ServerMessage& m, int32_t exceptActor, bool reliable = true);
  void SendRoomList(Client& c);
  void RoomListChanged();
  void Log(const std::string& line);
  std::string Who(const Client& c) const;

  ServerTransport& transport_;
  Clock clock_;
  RoomServerConfig config_;
  LogSink log_;
  std::map<PeerId, Client> clients_;
  std::map<std::string, Room> rooms_;
  std::vector<std::string> roomOrder_;  // creation order: random joins take the oldest match
  uint64_t roomsNamed_ = 0;
  uint64_t usersSeen_ = 0;
};

}  // namespace net
