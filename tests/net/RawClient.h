#pragma once
// A client that speaks the protocol by hand, for tests of the room server: it sends what it
// is told (well-formed or not) and keeps every message the server sent it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/LoopbackTransport.h"
#include "net/Protocol.h"
#include "net/RoomServer.h"

namespace nettest {

class RawClient {
 public:
  explicit RawClient(net::LoopbackNetwork& network) : link_(network.Connect()) {}

  void Send(const net::ClientMessage& m, bool reliable = true) {
    auto bytes = net::Encode(m);
    link_->Send(bytes, reliable);
  }
  void SendBytes(const std::vector<uint8_t>& bytes) { link_->Send(bytes, true); }
  void Close() { link_->Disconnect(static_cast<uint32_t>(net::DisconnectCause::ClientDisconnect)); }

  // Takes what has arrived.
  void Pump() {
    net::TransportEvent e;
    while (link_->Poll(e)) {
      if (e.kind == net::TransportEvent::Kind::Disconnected) {
        disconnected = true;
        cause = e.cause;
      } else if (e.kind == net::TransportEvent::Kind::Received) {
        auto m = net::DecodeServer(e.data);
        if (auto* ok = std::get_if<net::ServerMessage>(&m)) received.push_back(*ok);
      }
    }
  }

  template <class M>
  std::vector<M> All() const {
    std::vector<M> out;
    for (auto& m : received)
      if (auto* p = std::get_if<M>(&m)) out.push_back(*p);
    return out;
  }
  template <class M>
  const M* Last() const {
    for (auto it = received.rbegin(); it != received.rend(); ++it)
      if (auto* p = std::get_if<M>(&*it)) return p;
    return nullptr;
  }
  // The kinds received, in order.
  std::vector<uint8_t> Kinds() const {
    std::vector<uint8_t> out;
    for (auto& m : received) out.push_back(std::visit([](auto& x) { return std::decay_t<decltype(x)>::kKind; }, m));
    return out;
  }

  std::vector<net::ServerMessage> received;
  bool disconnected = false;
  uint32_t cause = 0;

 private:
  std::unique_ptr<net::ClientTransport> link_;
};

// A room server on a loopback network with a clock the test moves; it owns its clients.
struct ServerRig {
  explicit ServerRig(net::RoomServerConfig config = {})
      : server(network.Server(), [this] { return now; }, std::move(config), [this](const std::string& l) { log.push_back(l); }) {}

  RawClient& Client() { return *clients.emplace_back(std::make_unique<RawClient>(network)); }
  // A client that said hello and was welcomed.
  RawClient& Welcomed(const std::string& nickname = "p") {
    auto& c = Client();
    c.Send(net::Hello{"1.12", nickname});
    Step();
    return c;
  }
  // A welcomed client in a room it created or joined (by name: created when absent).
  RawClient& InRoom(const std::string& room, const std::string& nickname = "p") {
    auto& c = Welcomed(nickname);
    auto names = server.RoomNames();
    if (std::find(names.begin(), names.end(), room) == names.end()) {
      c.Send(net::CreateRoom{room, 10, {{"map", int32_t{100}}}, {"map"}});
    } else {
      c.Send(net::JoinRandom{{{"map", int32_t{100}}}, 10});
    }
    Step();
    return c;
  }
  // Lets everything sent so far arrive, both ways.
  void Step() {
    for (int i = 0; i < 2; ++i) {
      server.Poll();
      for (auto& c : clients) c->Pump();
    }
  }
  bool Logged(const std::string& part) const {
    for (auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  net::LoopbackNetwork network;
  uint32_t now = 1000;
  std::vector<std::string> log;
  net::RoomServer server;
  std::vector<std::unique_ptr<RawClient>> clients;
};

}  // namespace nettest
