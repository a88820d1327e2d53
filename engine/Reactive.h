#pragma once
// Small reactive pieces: a Subject that pushes values to its subscribers, and a
// ReactiveProperty that holds a current value, pushes every change and hands the current
// value to each new subscriber at once (so a late subscriber never misses "loaded").
//
// A subscription lasts until it is disposed, or until the object it was tied to with
// AddTo(owner) is destroyed; after either, its handler is never called again. Dropping a
// Subscription handle does not end the subscription (fire-and-forget subscribing is
// allowed). Subscribing and disposing from inside a handler are safe: a value is pushed to
// the subscribers present when the push began that are still live when their turn comes.
// Main thread only.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

namespace detail {

struct SubscriptionState {
  bool disposed = false;
  std::shared_ptr<ObjectLife> owner;  // set by AddTo
  bool Live() const { return !disposed && (!owner || owner->alive); }
};

}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SubscriptionState> state) : state_(std::move(state)) {}

  void Dispose() {
    if (state_) state_->disposed = true;
  }
  bool IsDisposed() const { return !state_ || !state_->Live(); }

  // Ends the subscription when `owner` (a game object or component) is destroyed.
  Subscription& AddTo(const Object& owner) {
    if (state_) state_->owner = owner.life();
    return *this;
  }

 private:
  std::shared_ptr<detail::SubscriptionState> state_;
};

// Disposes a group of subscriptions together (e.g. a screen's handlers).
class CompositeSubscription {
 public:
  void Add(Subscription s) { items_.push_back(std::move(s)); }
  void Dispose() {
    for (auto& s : items_) s.Dispose();
    items_.clear();
  }
  std::size_t Count() const { return items_.size(); }

 private:
  std::vector<Subscription> items_;
};

template <class T>
class Subject {
 public:
  using Handler = std::function<void(const T&)>;

  Subject() = default;
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  Subscription Subscribe(Handler handler) {
    Prune();
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entries_.push_back(entry);
    return Subscription(entry->state);
  }

  void OnNext(const T& value) {
    // A copy, so handlers may subscribe or dispose while the value is being pushed.
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (e->state->Live()) e->handler(value);
    }
    Prune();
  }

  // Live subscribers (tests, diagnostics).
  std::size_t ObserverCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return e->state->Live(); }));
  }

 private:
  struct Entry {
    std::shared_ptr<detail::SubscriptionState> state = std::make_shared<detail::SubscriptionState>();
    Handler handler;
  };

  void Prune() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return !e->state->Live(); }),
                   entries_.end());
  }

  std::vector<std::shared_ptr<Entry>> entries_;
};

// The read side of a ReactiveProperty, for classes that publish a value others only watch.
template <class T>
class ReadOnlyReactiveProperty {
 public:
  using Handler = std::function<void(const T&)>;

  const T& Value() const { return value_; }

  // Calls the handler with the current value at once, then with every change.
  Subscription Subscribe(Handler handler) {
    Handler h = std::move(handler);
    h(value_);
    return changed_.Subscribe(std::move(h));
  }

  std::size_t ObserverCount() const { return changed_.ObserverCount(); }

 protected:
  explicit ReadOnlyReactiveProperty(T initial) : value_(std::move(initial)) {}
  ReadOnlyReactiveProperty(const ReadOnlyReactiveProperty&) = delete;
  ReadOnlyReactiveProperty& operator=(const ReadOnlyReactiveProperty&) = delete;

  T value_;
  Subject<T> changed_;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
 public:
  ReactiveProperty() : ReadOnlyReactiveProperty<T>(T{}) {}
  explicit ReactiveProperty(T initial) : ReadOnlyReactiveProperty<T>(std::move(initial)) {}

  // Stores the value and pushes it when it differs from the current one.
  void SetValue(const T& value) {
    if (this->value_ == value) return;
    SetValueAndForceNotify(value);
  }
  // Stores and pushes even an equal value.
  void SetValueAndForceNotify(const T& value) {
    this->value_ = value;
    this->changed_.OnNext(this->value_);
  }
};

}  // namespace engine
