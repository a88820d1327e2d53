// Writes the seed corpora of the networking fuzz targets: every message kind of both sides
// (net_codec) and a few sessions of clients in a room (room_server).
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "net/Protocol.h"

namespace {

// Binary mode keeps platforms with text translation from changing byte 10 in a message into a line
// ending of two bytes.
void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One input holding a run of messages from several clients. Each record is a client byte, the
// message length as two bytes with the low one first, and the encoded message; a message of 300
// bytes would have the length bytes 44 and 1. Records keep the order of the From calls.
struct Session {
  std::vector<uint8_t> bytes;
  void From(uint8_t client, const net::ClientMessage& m) {
    auto b = net::Encode(m);
    bytes.push_back(client);
    bytes.push_back(static_cast<uint8_t>(b.size()));
    bytes.push_back(static_cast<uint8_t>(b.size() >> 8));
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
};

}  // namespace

// Both subfolders, net_codec and room_server, have to exist under the given folder beforehand,
// because an ofstream creates files but no folders.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  using namespace net;
  // The same table serves as the properties of the created rooms and as the filter of the random
  // joins, so the two agree. The explicit types pick the alternative of Value and with it the tag
  // on the wire: 1 for int32_t, 4 for std::string.
  const Table room = {{"map", int32_t{100}}, {"FreeFlightVersion", std::string("freeflight_v1.00")}};
  std::vector<ClientMessage> client = {
      Hello{"1.12", "-1ふわふわ魔女"},
      JoinLobby{},
      JoinRandom{room, 10},
      CreateRoom{"", 10, room, {"map", "FreeFlightVersion"}},
      LeaveRoom{true},
      SetProps{0, {{"UsedTrajectoryColors", IntArray{1, 0, 0, 0}}}, true, {{"UsedTrajectoryColors", Null{}}}, 3},
      SetProps{-1, {{"Ava", Bytes{1, 2, 0, 200, 100, 50}}, {"Broom", int32_t{3}}}, false, {}, 0},
      Rpc{1001, RpcTarget::AllBuffered, "FreeFlightPlayerModelManager", "Init", {int32_t{1}, 0.5f, true}, true},
      Instantiate{1001, "PF_TestMultiPlayer", {3, -4, 25}, {0, 1, 0, 0}, false},
      Stream{1001, {Vec3{1, 2, 3}, Quat{}, Vec3Array{{1, 1, 1}}}},
      TransferOwnership{1001, 2},
      Destroy{1001},
      Ping{123},
  };
  // The number in a file name is the message's place in the list, here 0 to 12, so a message
  // inserted in the middle renames the seeds after it.
  int i = 0;
  for (auto& m : client) Save(root + "/net_codec/client_" + std::to_string(i++) + ".bin", Encode(m));
  std::vector<ServerMessage> server = {
      Welcome{99, "user-1"},
      Refused{DisconnectCause::VersionMismatch, "application version"},
      RoomList{{RoomInfo{"room-1", 2, 10, true, room}}},
      RoomJoined{"room-1", 2, 1, 10, room, {PlayerInfo{1, "a", "user-1", {}}, PlayerInfo{2, "b", "user-2", {{"Name1", int32_t{2}}}}}},
      JoinFailed{true, 32760, "No match found"},
      PropsRefused{0, 3, {{"UsedTrajectoryColors", IntArray{1, 1, 0, 0}}}},
      RpcCall{1, 1001, "C", "M", {std::string("x")}},
      Instantiated{1, 1, 1001, "PF_TestMultiPlayer", {}, {}, false},
      OwnerChanged{1001, 2, 1},
      Pong{1, 2},
  };
  i = 0;
  for (auto& m : server) Save(root + "/net_codec/server_" + std::to_string(i++) + ".bin", Encode(m));

  Session s;
  s.From(0, Hello{"1.12", "a"});
  s.From(1, Hello{"1.12", "b"});
  s.From(2, Hello{"1.11", "old"});
  s.From(0, CreateRoom{"", 10, room, {"map"}});
  s.From(0, Instantiate{1001, "PF_TestMultiPlayer", {}, {}, false});
  s.From(0, Instantiate{5, "PF_TestMultiPlayer", {}, {}, true});
  s.From(0, Rpc{1001, RpcTarget::AllBuffered, "C", "Init", {}, false});
  // This comes after client 0's CreateRoom with the same table, so that a matching room has been
  // asked for by the time client 1 looks for one.
  s.From(1, JoinRandom{room, 10});
  s.From(1, Stream{1001, {Vec3{}}});
  Save(root + "/room_server/session_rule_broken.bin", s.bytes);
  Session t;
  t.From(0, Hello{"1.12", "a"});
  t.From(1, Hello{"1.12", "b"});
  t.From(0, CreateRoom{"r", 10, room, {}});
  t.From(1, JoinRandom{room, 10});
  t.From(1, Instantiate{2001, "PF_TestMultiPlayer", {}, {}, false});
  t.From(0, TransferOwnership{2001, 1});
  t.From(0, LeaveRoom{false});
  t.From(1, SetProps{0, {{"UsedTrajectoryColors", IntArray{0, 0, 0, 0}}}, true, {{"UsedTrajectoryColors", Null{}}}, 1});
  // A header cut short on purpose. Read by the layout of From, it is client 255 with low length
  // byte 200, and the client byte 1 of the Ping record below becomes the high byte: 200 + 256 =
  // 456 bytes announced, with only the rest of that record left.
  t.bytes.push_back(255);
  t.bytes.push_back(200);
  t.From(1, Ping{5});
  Save(root + "/room_server/session_master_leaves.bin", t.bytes);
  return 0;
}
