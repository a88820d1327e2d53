// The room server under a full free-flight room: ten clients, each streaming its avatar every
// frame at 90 Hz (head and body poses) and making calls as in play (an emote now and then, a
// volley of wand bullets, a buffered state call). One iteration is one frame of play.
//
// Counters: the server's CPU time per second of play (ms), and the bytes per second each
// client sends and receives.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "net/LoopbackTransport.h"
#include "net/RoomServer.h"

namespace {

using namespace net;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Room {
  static constexpr int kClients = 10;
  static constexpr int kHz = 90;

  LoopbackNetwork network;
  uint32_t now = 0;
  RoomServer server;
  std::vector<std::unique_ptr<ClientTransport>> clients;
  double serverCpu = 0;

  Room() : server(network.Server(), [this] { return now; }, {}, [](const std::string&) {}) {
    const Table props = {{"map", int32_t{100}}, {"FreeFlightVersion", std::string("freeflight_v1.00")}};
    for (int i = 0; i < kClients; ++i) {
      clients.push_back(network.Connect());
      Send(i, Hello{"1.12", "-1ふわふわ魔女"});
      if (i == 0) {
        Send(i, CreateRoom{"", 10, props, {"map", "FreeFlightVersion"}});
      } else {
        Send(i, JoinRandom{props, 10});
      }
      Frame();
      Send(i, Instantiate{(i + 1) * kViewsPerActor + 1, "PF_FreeFlightPlayerModel", {}, {}, false});
      Send(i, Rpc{(i + 1) * kViewsPerActor + 1, RpcTarget::AllBuffered, "FreeFlightPlayerModelManager", "Init", {int32_t{i}}, true});
    }
    Frame();
  }

  void Send(int i, const ClientMessage& m, bool reliable = true) { clients[i]->Send(Encode(m), reliable); }

  void Frame() {
    double t0 = ThreadCpuSeconds();
    server.Poll();
    serverCpu += ThreadCpuSeconds() - t0;
    TransportEvent e;
    for (auto& c : clients)
      while (c->Poll(e)) {
      }
  }

  void PlayFrame(int64_t frame) {
    now = static_cast<uint32_t>(frame * 1000 / kHz);
    for (int i = 0; i < kClients; ++i) {
      int32_t view = (i + 1) * kViewsPerActor + 1;
      float t = static_cast<float>(frame) / kHz;
      Send(i, Stream{view, {Vec3{t, 1.5f, 2}, Quat{0, 0.1f, 0, 0.99f}, Vec3{t, 0.2f, 2}, Quat{0, 0.1f, 0, 0.99f}}}, false);
      // Staggered so that the calls spread over the frames as players' do.
      int64_t f = frame + i * 7;
      if (f % (kHz * 4) == 0) Send(i, Rpc{view, RpcTarget::Others, "FreeFlightPlayerModelManager", "PlayEmote", {int32_t{2}}, false});
      // A volley a second, as the avatar sends it: ten start positions and ten velocities
      // (entries past the count carry nothing), the sender, the size and the count.
      if (f % kHz == 0) {
        Vec3Array origins(10, Vec3{t, 1, 2}), velocities(10, Vec3{0, 0, 60});
        Send(i, Rpc{view, RpcTarget::Others, "FreeFlightPlayerModelManager", "BulletShoot",
                    {origins, velocities, int32_t{i + 1}, 1.0f, int32_t{3}}, false});
      }
      if (f % (kHz * 10) == 0) Send(i, Rpc{view, RpcTarget::AllBuffered, "FreeFlightPlayerModelManager", "State", {int32_t{1}}, true});
    }
    Frame();
  }
};

void BM_TenClientsAt90Hz(benchmark::State& state) {
  Room room;
  auto before = room.network.TotalTraffic();
  room.serverCpu = 0;
  int64_t frame = 0;
  for (auto _ : state) room.PlayFrame(frame++);
  auto after = room.network.TotalTraffic();
  double playSeconds = static_cast<double>(frame) / Room::kHz;
  state.counters["server_cpu_ms_per_play_s"] = room.serverCpu * 1000 / playSeconds;
  state.counters["up_bytes_per_client_s"] = static_cast<double>(after.bytesToServer - before.bytesToServer) / Room::kClients / playSeconds;
  state.counters["down_bytes_per_client_s"] = static_cast<double>(after.bytesFromServer - before.bytesFromServer) / Room::kClients / playSeconds;
}
BENCHMARK(BM_TenClientsAt90Hz)->Iterations(90 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
