#pragma once
// A multicast event of the room wrapper: handlers run in the order added; each can be
// removed by its subscription or tied to its subscriber's life (Subscription::AddTo), and
// the wrapper clears them all when its scene ends.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Reactive.h"

template <class... Args>
class NetworkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  engine::Subscription Add(Handler handler) {
    auto e = std::make_shared<Entry>();
    e->handler = std::move(handler);
    entries_.push_back(e);
    return engine::Subscription(e->state);
  }

  // An event with no live handler is not raised.
  void Raise(Args... args) {
    const auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->state->Live()) e->handler(args...);
    Prune();
  }

  void Clear() {
    for (auto& e : entries_) e->state->disposed = true;
    entries_.clear();
  }

  size_t HandlerCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->state->Live() ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    std::shared_ptr<engine::detail::SubscriptionState> state = std::make_shared<engine::detail::SubscriptionState>();
    Handler handler;
  };
  void Prune() {
    std::erase_if(entries_, [](const auto& e) { return !e->state->Live(); });
  }
  std::vector<std::shared_ptr<Entry>> entries_;
};
