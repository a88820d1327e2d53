#pragma once
// The transports over ENet (UDP): channel 0 reliable and ordered, channel 1 unreliable.
// ENet 1.3 speaks IPv4 only and neither encrypts nor authenticates: run it on the loopback
// or a trusted LAN.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

class EnetServerTransport final : public ServerTransport {
 public:
  // Port 0 takes a free port; port() reads back the one bound. ok() is false when the
  // address could not be bound.
  EnetServerTransport(const std::string& bindAddress, uint16_t port, size_t maxPeers);
  ~EnetServerTransport() override;
  bool ok() const { return host_ != nullptr; }
  uint16_t port() const { return port_; }
  // Bytes of UDP payload sent and received since the start (ENet's own counters; they wrap
  // at 4 GiB).
  uint64_t BytesSent() const;
  uint64_t BytesReceived() const;

  bool Poll(TransportEvent& event) override;
  void Send(PeerId peer, std::span<const uint8_t> data, bool reliable) override;
  void Disconnect(PeerId peer, uint32_t cause) override;
  void Flush() override;

 private:
  ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  PeerId nextPeer_ = 1;
  std::map<PeerId, ENetPeer*> peers_;
};

class EnetClientTransport final : public ClientTransport {
 public:
  // Starts connecting; the outcome comes from Poll. An address that does not resolve gives
  // Disconnected with the connect-failed cause.
  EnetClientTransport(const std::string& host, uint16_t port);
  ~EnetClientTransport() override;

  bool Poll(TransportEvent& event) override;
  void Send(std::span<const uint8_t> data, bool reliable) override;
  void Disconnect(uint32_t cause) override;
  void Flush() override;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool acquired_ = false;
  bool connected_ = false;
  uint32_t pendingCause_ = 0;  // a disconnect to report on the next poll (0: none)
  uint32_t localCause_ = 0;    // the cause of a disconnect this side asked for
};

}  // namespace net
