/*
 * Passes events between a server end and its client ends through in-memory queues, one for the
 * server and one per client, each entry stamped with the frame in which it falls due. Send and
 * Disconnect push entries, Poll pops those that are due, and the clock moves only in Advance. Both
 * ends hold the same Shared block by shared_ptr, so a client end stays usable after the
 * LoopbackNetwork that made it is gone.
 */
#include "net/LoopbackTransport.h"

#include "net/Protocol.h"

namespace net {

namespace {
struct Pending {
  int64_t at = 0;
  TransportEvent event;
};

// Held by both the peers map and the LoopbackClient, so a disconnect from either side stops both
// from sending at once, even while the Disconnected event still waits out its latency.
struct ClientEnd {
  PeerId id = 0;
  bool open = true;  // until either side ended the link
  std::deque<Pending> inbox;
};
}  // namespace

struct LoopbackNetwork::Shared {
  Options options;
  std::mt19937 rng;
  int64_t frame = 0;
  bool listening = false;
  PeerId nextPeer = 1;
  std::deque<Pending> serverInbox;
  std::map<PeerId, std::shared_ptr<ClientEnd>> peers;
  std::map<PeerId, Traffic> traffic;

  // Returns before drawing a number for reliable messages, so these do not shift the random
  // sequence. At 25 percent, draws 0 to 24 of 0 to 99 are lost.
  bool Lost(bool reliable) {
    if (reliable || options.lossPercent <= 0) return false;
    return static_cast<int>(rng() % 100) < options.lossPercent;
  }
  int64_t DeliverAt() const { return frame + options.latencyFrames; }
  // Looking at the front alone is enough because entries are pushed in frame order with one fixed
  // latency. With latency 2, a message sent in frame 5 is held back in frame 6 and handed out in
  // frame 7.
  static bool PopReady(std::deque<Pending>& q, int64_t now, TransportEvent& out) {
    if (q.empty() || q.front().at > now) return false;
    out = std::move(q.front().event);
    q.pop_front();
    return true;
  }
  void ToServer(TransportEvent e) { serverInbox.push_back({DeliverAt(), std::move(e)}); }
};

namespace {

class LoopbackServer final : public ServerTransport {
 public:
  explicit LoopbackServer(std::shared_ptr<LoopbackNetwork::Shared> s) : s_(std::move(s)) {}
  bool Poll(TransportEvent& event) override { return LoopbackNetwork::Shared::PopReady(s_->serverInbox, s_->frame, event); }
  void Send(PeerId peer, std::span<const uint8_t> data, bool reliable) override {
    auto it = s_->peers.find(peer);
    if (it == s_->peers.end() || !it->second->open) return;
    // Counted before the loss roll, so a lost message still counts as traffic.
    s_->traffic[peer].bytesFromServer += data.size();
    if (s_->Lost(reliable)) return;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Received;
    e.data.assign(data.begin(), data.end());
    it->second->inbox.push_back({s_->DeliverAt(), std::move(e)});
  }
  void Disconnect(PeerId peer, uint32_t cause) override {
    auto it = s_->peers.find(peer);
    if (it == s_->peers.end() || !it->second->open) return;
    // Clearing the flag first makes a later Disconnect from either side a no-op, so each end gets
    // one Disconnected event. Messages queued earlier can still be polled.
    it->second->open = false;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Disconnected;
    e.cause = cause;
    it->second->inbox.push_back({s_->DeliverAt(), e});
    // The server hears of its own disconnect too, as a real link reports it.
    e.peer = peer;
    s_->ToServer(std::move(e));
  }

 private:
  std::shared_ptr<LoopbackNetwork::Shared> s_;
};

class LoopbackClient final : public ClientTransport {
 public:
  LoopbackClient(std::shared_ptr<LoopbackNetwork::Shared> s, std::shared_ptr<ClientEnd> end) : s_(std::move(s)), end_(std::move(end)) {}
  ~LoopbackClient() override { Disconnect(static_cast<uint32_t>(DisconnectCause::ClientDisconnect)); }
  bool Poll(TransportEvent& event) override { return LoopbackNetwork::Shared::PopReady(end_->inbox, s_->frame, event); }
  void Send(std::span<const uint8_t> data, bool reliable) override {
    if (!end_->open) return;
    s_->traffic[end_->id].bytesToServer += data.size();
    if (s_->Lost(reliable)) return;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Received;
    e.peer = end_->id;
    e.data.assign(data.begin(), data.end());
    s_->ToServer(std::move(e));
  }
  void Disconnect(uint32_t cause) override {
    if (!end_->open) return;
    end_->open = false;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Disconnected;
    e.cause = cause;
    end_->inbox.push_back({s_->DeliverAt(), e});
    e.peer = end_->id;
    s_->ToServer(std::move(e));
  }

 private:
  std::shared_ptr<LoopbackNetwork::Shared> s_;
  std::shared_ptr<ClientEnd> end_;
};

}  // namespace

LoopbackNetwork::LoopbackNetwork(Options options) : shared_(std::make_shared<Shared>()) {
  shared_->options = options;
  shared_->rng.seed(options.seed);
}

LoopbackNetwork::~LoopbackNetwork() = default;

ServerTransport& LoopbackNetwork::Server() {
  if (!server_) {
    server_ = std::make_unique<LoopbackServer>(shared_);
    shared_->listening = true;
  }
  return *server_;
}

// The result is never null: a failed connection shows up as a Disconnected event in the client's
// own inbox, and the server hears nothing of it.
std::unique_ptr<ClientTransport> LoopbackNetwork::Connect() {
  auto end = std::make_shared<ClientEnd>();
  end->id = shared_->nextPeer++;
  TransportEvent up;
  up.peer = end->id;
  if (!shared_->listening) {
    end->open = false;
    up.kind = TransportEvent::Kind::Disconnected;
    up.cause = static_cast<uint32_t>(DisconnectCause::ConnectFailed);
    end->inbox.push_back({shared_->DeliverAt(), up});
  } else {
    up.kind = TransportEvent::Kind::Connected;
    shared_->peers[end->id] = end;
    // Queued before the client end is returned, so the server polls Connected ahead of anything
    // that client sends.
    shared_->ToServer(up);
    end->inbox.push_back({shared_->DeliverAt(), up});
  }
  return std::make_unique<LoopbackClient>(shared_, std::move(end));
}

void LoopbackNetwork::Advance(int frames) { shared_->frame += frames; }
int64_t LoopbackNetwork::frame() const { return shared_->frame; }

LoopbackNetwork::Traffic LoopbackNetwork::TrafficOf(PeerId peer) const {
  // Uses find so that asking about an unknown peer gives zeros without adding an entry.
  auto it = shared_->traffic.find(peer);
  return it == shared_->traffic.end() ? Traffic{} : it->second;
}

LoopbackNetwork::Traffic LoopbackNetwork::TotalTraffic() const {
  Traffic t;
  for (auto& [peer, one] : shared_->traffic) {
    t.bytesToServer += one.bytesToServer;
    t.bytesFromServer += one.bytesFromServer;
  }
  return t;
}

}  // namespace net
