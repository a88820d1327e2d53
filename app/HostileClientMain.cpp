// broom-hostile-client: a client that breaks the room server's rules on purpose, for the
// online run's check that nothing a peer sends is trusted. For each misdeed it connects,
// joins the free-flight room the players are in and does one thing wrong; the server must
// refuse it and drop the connection. Before each misdeed it also sends calls that the server
// passes on but the players' games must drop (a volley of the wrong types, another player's
// bullet slot, an emote that is not a number).
//
//   broom-hostile-client --server 127.0.0.1:PORT
//
// Prints one line per misdeed ("hostile: malformed: refused (...)"). Exit status: 0 when
// every misdeed was refused, 1 otherwise, 2 for a refused command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/EnetTransport.h"
#include "net/Protocol.h"

namespace {

using namespace net;
using Clock = std::chrono::steady_clock;

const Table kRoom = {{"map", int32_t{100}}, {"FreeFlightVersion", std::string("freeflight_v1.00")}};
constexpr const char* kAvatar = "FreeFlightPlayerModelManager";

struct Session {
  std::unique_ptr<EnetClientTransport> link;
  bool connected = false, dropped = false;
  int32_t actor = -1;
  int32_t victimView = 0;  // an avatar another player owns
  std::string refusal;

  void Send(const ClientMessage& m) { link->Send(Encode(m), true); }
  void SendBytes(const std::vector<uint8_t>& bytes) { link->Send(bytes, true); }

  // Polls for up to `seconds` or until `done`.
  void Pump(double seconds, const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end && !done()) {
      TransportEvent e;
      while (link->Poll(e)) {
        if (e.kind == TransportEvent::Kind::Connected) connected = true;
        if (e.kind == TransportEvent::Kind::Disconnected) dropped = true;
        if (e.kind != TransportEvent::Kind::Received) continue;
        auto decoded = DecodeServer(e.data);
        if (auto* m = std::get_if<ServerMessage>(&decoded)) {
          if (auto* j = std::get_if<RoomJoined>(m)) actor = j->actor;
          if (auto* o = std::get_if<Instantiated>(m); o && o->owner != actor && o->resource == "PF_FreeFlightPlayerModel")
            victimView = o->view;
          if (auto* r = std::get_if<Refused>(m)) refusal = r->message;
        }
      }
      link->Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

// Connects and joins the players' room; false when that fails.
bool Join(Session& s, const std::string& host, uint16_t port) {
  s.link = std::make_unique<EnetClientTransport>(host, port);
  s.Pump(5, [&] { return s.connected || s.dropped; });
  if (!s.connected) return false;
  s.Send(Hello{"1.12", "hostile"});
  s.Send(JoinRandom{kRoom, 10});
  s.Pump(5, [&] { return s.victimView != 0 || s.dropped; });
  return s.actor > 0 && s.victimView != 0;
}

// Calls the server passes on; the players' games check them and drop them.
void CallsThePlayersMustDrop(Session& s) {
  s.Send(Rpc{s.victimView, RpcTarget::Others, kAvatar, "BulletShoot", {std::string("not positions"), int32_t{3}}, false});
  s.Send(Rpc{s.victimView, RpcTarget::Others, kAvatar, "ResetBulletStatus", {int32_t{1}}, false});
  s.Send(Rpc{s.victimView, RpcTarget::Others, kAvatar, "PlayEmote", {std::string("3")}, false});
  s.Send(Rpc{s.victimView, RpcTarget::Others, kAvatar, "BulletShoot",
             {Vec3Array(10, Vec3{0, 0, 0}), Vec3Array(10, Vec3{0, 0, 1}), int32_t{1}, 1e30f, int32_t{1000}}, false});
}

struct Misdeed {
  const char* name;
  std::function<void(Session&)> act;
};

}  // namespace

int main(int argc, char** argv) {
  std::string server;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--server") server = argv[i + 1];
  const size_t colon = server.rfind(':');
  if (server.empty() || colon == std::string::npos) {
    std::fprintf(stderr, "usage: broom-hostile-client --server HOST:PORT\n");
    return 2;
  }
  const std::string host = server.substr(0, colon);
  const long port = std::strtol(server.c_str() + colon + 1, nullptr, 10);
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "broom-hostile-client: no port in \"%s\"\n", server.c_str());
    return 2;
  }

  const std::vector<Misdeed> misdeeds = {
      {"malformed", [](Session& s) { s.SendBytes({Rpc::kKind, 1, 2}); }},
      {"oversized", [](Session& s) {
         std::vector<uint8_t> big(Limits::kMessageBytes + 512, 0);
         big[0] = Ping::kKind;
         s.SendBytes(big);
       }},
      {"forged sender", [](Session& s) {
         s.SendBytes(Encode(ServerMessage(RpcCall{1, s.victimView, kAvatar, "PlayEmote", {int32_t{2}}})));
       }},
      {"stream on another's avatar", [](Session& s) { s.Send(Stream{s.victimView, {Vec3{0, 0, 0}, Quat{}}}); }},
      {"destroy of another's avatar", [](Session& s) { s.Send(Destroy{s.victimView}); }},
      {"room object from a non-master", [](Session& s) {
         s.Send(Instantiate{7, "PF_FreeFlightPlayerModel", {}, {}, true});
       }},
      {"resource off the allow-list", [](Session& s) {
         s.Send(Instantiate{s.actor * kViewsPerActor + 1, "PF_AnythingElse", {}, {}, false});
       }},
      {"buffered flood", [](Session& s) {
         for (int i = 0; i < 80; ++i) s.Send(Rpc{s.victimView, RpcTarget::AllBuffered, kAvatar, "Nothing", {int32_t{i}}, false});
       }},
      {"flood", [](Session& s) {
         for (int i = 0; i < 800; ++i) s.Send(Ping{static_cast<uint32_t>(i)});
       }},
  };

  int failures = 0;
  for (const auto& m : misdeeds) {
    Session s;
    if (!Join(s, host, static_cast<uint16_t>(port))) {
      std::printf("hostile: %s: could not join the players' room\n", m.name);
      ++failures;
      continue;
    }
    CallsThePlayersMustDrop(s);
    m.act(s);
    s.Pump(5, [&] { return s.dropped; });
    if (s.dropped && !s.refusal.empty()) {
      std::printf("hostile: %s: refused (%s)\n", m.name, EscapeForLog(s.refusal).c_str());
    } else {
      std::printf("hostile: %s: NOT refused\n", m.name);
      ++failures;
    }
    std::fflush(stdout);
  }
  std::printf("hostile: %d of %zu misdeeds refused\n", static_cast<int>(misdeeds.size()) - failures, misdeeds.size());
  return failures == 0 ? 0 : 1;
}
