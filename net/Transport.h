#pragma once
// Moves messages between the room server and its clients: reliable ordered messages on one
// channel, unreliable ones (streams) on another, and a disconnect that carries a cause. Both
// sides are polled on the thread that owns them; nothing here takes a lock.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace net {

using PeerId = uint32_t;

struct TransportEvent {
  enum class Kind { Connected, Received, Disconnected };
  Kind kind = Kind::Received;
  PeerId peer = 0;  // the server side's peer; 0 on a client
  std::vector<uint8_t> data;
  uint32_t cause = 0;  // Disconnected: the cause the other side gave, or the transport's own
};

class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  // The next event, if any.
  virtual bool Poll(TransportEvent& event) = 0;
  virtual void Send(PeerId peer, std::span<const uint8_t> data, bool reliable) = 0;
  // Ends the peer's link after what was sent to it so far has gone out.
  virtual void Disconnect(PeerId peer, uint32_t cause) = 0;
  virtual void Flush() {}
};

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  // Connected once the link is up; Disconnected when it fails or ends.
  virtual bool Poll(TransportEvent& event) = 0;
  virtual void Send(std::span<const uint8_t> data, bool reliable) = 0;
  virtual void Disconnect(uint32_t cause) = 0;
  virtual void Flush() {}
};

}  // namespace net
