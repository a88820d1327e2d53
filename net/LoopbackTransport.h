#pragma once
// A server and its clients in one process, for tests and benchmarks. Time is counted in
// frames: a message sent in frame f arrives in frame f + latency, once Advance() got there.
// Unreliable messages are lost at the given rate (a seeded generator, so runs repeat);
// reliable ones and disconnects keep their order and always arrive.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>

#include "net/Transport.h"

namespace net {

class LoopbackNetwork {
 public:
  struct Options {
    int latencyFrames = 0;
    int lossPercent = 0;  // of unreliable messages
    uint32_t seed = 1;
  };
  struct Traffic {
    uint64_t bytesToServer = 0;
    uint64_t bytesFromServer = 0;
  };

  LoopbackNetwork() : LoopbackNetwork(Options{}) {}
  explicit LoopbackNetwork(Options options);
  ~LoopbackNetwork();

  // The server's end. Clients that connect before it was asked for fail to connect.
  ServerTransport& Server();
  std::unique_ptr<ClientTransport> Connect();
  void Advance(int frames = 1);
  int64_t frame() const;
  // Bytes each way of one peer, and of all peers.
  Traffic TrafficOf(PeerId peer) const;
  Traffic TotalTraffic() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::unique_ptr<ServerTransport> server_;
};

}  // namespace net
