// Fuzz target for the room server: four clients send it whatever the input says.
//
// Input: records of [client 0-3][length, 2 bytes][message bytes]; client 255 moves the clock
// by the next byte times 10 ms. Properties checked after every record:
// - the server never crashes or reads out of bounds;
// - every room has at least one actor, its master is one of them, and every player object's
//   owner or creator is in the room.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <vector>

#include "net/LoopbackTransport.h"
#include "net/RoomServer.h"

namespace {

void CheckRooms(const net::RoomServer& server) {
  for (const auto& name : server.RoomNames()) {
    auto actors = server.Actors(name);
    if (actors.empty()) __builtin_trap();
    int32_t master = server.Master(name);
    if (std::find(actors.begin(), actors.end(), master) == actors.end()) __builtin_trap();
    for (auto [view, owner] : server.Objects(name)) {
      if (owner != 0 && std::find(actors.begin(), actors.end(), owner) == actors.end()) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::LoopbackNetwork network;
  uint32_t now = 0;
  net::RoomServerConfig config;
  config.maxClients = 3;  // the fourth client meets the full server
  net::RoomServer server(network.Server(), [&] { return now; }, config, [](const std::string&) {});
  std::vector<std::unique_ptr<net::ClientTransport>> clients;
  for (int i = 0; i < 4; ++i) clients.push_back(network.Connect());
  size_t pos = 0;
  while (pos + 1 <= size) {
    uint8_t who = data[pos++];
    if (who == 255) {
      if (pos < size) now += data[pos++] * 10u;
      continue;
    }
    if (pos + 2 > size) break;
    size_t len = data[pos] | (data[pos + 1] << 8);
    pos += 2;
    len = std::min(len, size - pos);
    clients[who % 4]->Send(std::span<const uint8_t>(data + pos, len), true);
    pos += len;
    server.Poll();
    net::TransportEvent e;
    for (auto& c : clients)
      while (c->Poll(e)) {
      }
    CheckRooms(server);
  }
  return 0;
}
