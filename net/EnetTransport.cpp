/*
 * Carries messages over ENet and turns its events into TransportEvents, one for each successful
 * Poll. No thread runs here: connecting, receiving and timeouts advance when the owner calls Poll,
 * which never waits, while Flush pushes out queued packets. The server knows its clients by ids
 * kept both in peers_ and in ENet's peer data. The client has one peer, and reports even a failure
 * in its constructor through Poll. Both kinds share ENet's global set-up through a counter, so
 * each successful acquire needs one release.
 */
#include "net/EnetTransport.h"

#include <enet/enet.h>

#include <mutex>

#include "net/Codec.h"
#include "net/Protocol.h"

namespace net {

namespace {

constexpr size_t kChannels = 2;
constexpr enet_uint32 kConnectTimeoutMs = 3000;

// ENet keeps process-wide state; several transports (a server and clients in one test) share it.
std::mutex g_initMutex;
// Successful acquires not yet released; read and changed only under g_initMutex.
int g_initCount = 0;

// The count rises only after success, so a failed initialisation leaves it at 0 and the next
// caller tries again.
bool AcquireEnet() {
  std::lock_guard lock(g_initMutex);
  if (g_initCount == 0 && enet_initialize() != 0) return false;
  ++g_initCount;
  return true;
}

void ReleaseEnet() {
  std::lock_guard lock(g_initMutex);
  if (--g_initCount == 0) enet_deinitialize();
}

// ENet copies the bytes into the packet with these flags, so the caller's buffer need not outlive
// the call.
ENetPacket* MakePacket(std::span<const uint8_t> data, bool reliable) {
  return enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

// Takes over the packet: its bytes are copied into the event first, then it is destroyed, so
// callers must not touch it afterwards.
TransportEvent Received(ENetPacket* packet, PeerId peer) {
  TransportEvent e;
  e.kind = TransportEvent::Kind::Received;
  e.peer = peer;
  // Anything over the message limit is passed on whole so that the receiver refuses it.
  e.data.assign(packet->data, packet->data + packet->dataLength);
  enet_packet_destroy(packet);
  return e;
}

}  // namespace

// Each failure after AcquireEnet gives its share back at once and leaves host_ null, because the
// destructor does nothing without a host. The bind address must be numeric, as no name lookup is
// made.
EnetServerTransport::EnetServerTransport(const std::string& bindAddress, uint16_t port, size_t maxPeers) {
  if (!AcquireEnet()) return;
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
    ReleaseEnet();
    return;
  }
  address.port = port;
  // A few spare slots so that the server can still refuse a client beyond its limit with a
  // cause, instead of ENet turning it away silently.
  host_ = enet_host_create(&address, maxPeers + 4, kChannels, 0, 0);
  if (!host_) {
    ReleaseEnet();
    return;
  }
  ENetAddress bound{};
  // With port 0 the system picks the port, so it is read back from the socket; if that query
  // fails, the requested number is kept.
  port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
}

EnetServerTransport::~EnetServerTransport() {
  if (!host_) return;
  // The clients are told at once and no events follow, so peers_ can be walked without being
  // changed. ENet itself is released only after the host is gone.
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, static_cast<uint32_t>(DisconnectCause::ServerShutdown));
  enet_host_flush(host_);
  enet_host_destroy(host_);
  ReleaseEnet();
}

bool EnetServerTransport::Poll(TransportEvent& event) {
  if (!host_) return false;
  ENetEvent e;
  while (enet_host_service(host_, &e, 0) > 0) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        // Ids count up from 1, so a client that lands in a reused ENet slot still gets a new id,
        // and 0 stays free to mean that none was assigned.
        PeerId id = nextPeer_++;
        // The id itself is stored in the pointer field, so nothing is allocated or needs freeing.
        e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        peers_[id] = e.peer;
        event = TransportEvent{TransportEvent::Kind::Connected, id, {}, 0};
        return true;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        PeerId id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(e.peer->data));
        event = Received(e.packet, id);
        return true;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        PeerId id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(e.peer->data));
        peers_.erase(id);
        e.peer->data = nullptr;
        // A peer that never got an id was never reported as connected, so its end is not reported
        // either; continue moves on to the next ENet event.
        if (id == 0) continue;
        // ENet gives 0 when a link times out, so 0 becomes Timeout and any other number is passed
        // on as the cause the other side sent.
        event = TransportEvent{TransportEvent::Kind::Disconnected, id, {}, e.data ? e.data : static_cast<uint32_t>(DisconnectCause::Timeout)};
        return true;
      }
      default:
        break;
    }
  }
  return false;
}

// A peer that is gone is ignored, so callers may still send to an id whose Disconnected event they
// have not handled yet.
void EnetServerTransport::Send(PeerId peer, std::span<const uint8_t> data, bool reliable) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  enet_peer_send(it->second, reliable ? 0 : 1, MakePacket(data, reliable));
}

// The entry stays in peers_ until Poll sees ENet's disconnect event, which also tells the owner.
void EnetServerTransport::Disconnect(PeerId peer, uint32_t cause) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  // After the queued messages (the refusal with its reason) have gone out.
  enet_peer_disconnect_later(it->second, cause);
}

void EnetServerTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

EnetClientTransport::EnetClientTransport(const std::string& host, uint16_t port) {
  const auto failed = static_cast<uint32_t>(DisconnectCause::ConnectFailed);
  acquired_ = AcquireEnet();
  if (!acquired_) {
    pendingCause_ = failed;
    return;
  }
  // No address, so nothing fixed is bound, and room for one peer. Failures from here on leave the
  // clean-up to the destructor, which goes by host_ and acquired_ separately.
  host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
  ENetAddress address{};
  if (!host_ || enet_address_set_host(&address, host.c_str()) != 0) {
    pendingCause_ = failed;
    return;
  }
  address.port = port;
  peer_ = enet_host_connect(host_, &address, kChannels, 0);
  if (!peer_) {
    pendingCause_ = failed;
    return;
  }
  // An unanswered connect gives up within seconds rather than ENet's half a minute.
  enet_peer_timeout(peer_, 0, kConnectTimeoutMs, kConnectTimeoutMs);
}

EnetClientTransport::~EnetClientTransport() {
  if (host_) {
    if (peer_ && connected_) {
      enet_peer_disconnect_now(peer_, static_cast<uint32_t>(DisconnectCause::ClientDisconnect));
      enet_host_flush(host_);
    }
    enet_host_destroy(host_);
  }
  if (acquired_) ReleaseEnet();
}

bool EnetClientTransport::Poll(TransportEvent& event) {
  // Reports a failure or cancelled connect that ENet has no event for. It is delivered once; with
  // peer_ cleared, later polls return false.
  if (pendingCause_ != 0) {
    event = TransportEvent{TransportEvent::Kind::Disconnected, 0, {}, pendingCause_};
    pendingCause_ = 0;
    peer_ = nullptr;
    return true;
  }
  if (!host_ || !peer_) return false;
  ENetEvent e;
  while (enet_host_service(host_, &e, 0) > 0) {
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        connected_ = true;
        enet_peer_timeout(peer_, 0, 0, 0);  // ENet's own limits for a live link
        event = TransportEvent{TransportEvent::Kind::Connected, 0, {}, 0};
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        event = Received(e.packet, 0);
        return true;
      case ENET_EVENT_TYPE_DISCONNECT: {
        // The cause this side asked for wins, then the one the server sent. With neither, a link
        // that was up has timed out, and one that never came up counts as a failed connect.
        uint32_t cause = localCause_ ? localCause_
                         : e.data  ? e.data
                                   : static_cast<uint32_t>(connected_ ? DisconnectCause::Timeout : DisconnectCause::ConnectFailed);
        connected_ = false;
        peer_ = nullptr;
        event = TransportEvent{TransportEvent::Kind::Disconnected, 0, {}, cause};
        return true;
      }
      default:
        break;
    }
  }
  return false;
}

void EnetClientTransport::Send(std::span<const uint8_t> data, bool reliable) {
  // Messages sent before the Connected event are dropped, not queued.
  if (!peer_ || !connected_) return;
  enet_peer_send(peer_, reliable ? 0 : 1, MakePacket(data, reliable));
}

void EnetClientTransport::Disconnect(uint32_t cause) {
  if (!peer_) return;
  // Resetting a peer that is still connecting sends nothing and raises no ENet event, so the cause
  // is left for the next Poll. It must not be 0, which Poll takes as nothing to report.
  if (!connected_) {
    enet_peer_reset(peer_);
    peer_ = nullptr;
    pendingCause_ = cause;
    return;
  }
  // Kept because ENet's event for a disconnect asked for here does not bring the cause back; Poll
  // reads it when the event arrives.
  localCause_ = cause;
  enet_peer_disconnect(peer_, cause);
}

void EnetClientTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

// Without a host, as after a failed bind, both counters read 0.
uint64_t EnetServerTransport::BytesSent() const { return host_ ? host_->totalSentData : 0; }
uint64_t EnetServerTransport::BytesReceived() const { return host_ ? host_->totalReceivedData : 0; }

}  // namespace net
