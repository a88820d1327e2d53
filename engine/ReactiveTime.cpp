/*
 * Keeps one list per world of timers, intervals and per-frame callbacks, which two engine systems
 * step: one in the Timers phase, one at the end of the frame. The Observable functions only append
 * an entry; its handler runs later, inside Step. An entry and the Subscription returned for it
 * share one state, so disposing the handle or destroying the owner makes Step skip the entry and
 * then erase it.
 */
#include "engine/ReactiveTime.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

namespace {

enum class Kind { Timer, Interval, EveryUpdate, EveryEndOfFrame };

struct Entry {
  Kind kind;
  std::shared_ptr<detail::SubscriptionState> state;
  double period = 0;  // seconds
  double due = 0;     // on the entry's clock
  bool unscaled = false;
  long count = 0;
  std::function<void()> fire;
  // Only Interval uses tick, count and period; the other kinds call fire.
  std::function<void(long)> tick;
};

struct TimerState {
  std::vector<std::shared_ptr<Entry>> entries;
};
TimerState& S() { return detail::Local<TimerState>(); }

double Clock(bool unscaled) { return unscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble(); }

Subscription AddEntry(std::shared_ptr<Entry> e, const Object* owner) {
  e->state = std::make_shared<detail::SubscriptionState>();
  if (owner) e->state->owner = owner->life();
  S().entries.push_back(e);
  return Subscription(e->state);
}

void Step(bool endOfFrame) {
  // A copy: handlers may add or dispose entries.
  const auto snapshot = S().entries;
  // An entry added by a handler is not in the snapshot, so it waits for a later step even when its
  // delay is zero.
  for (const auto& e : snapshot) {
    if (!e->state->Live()) continue;
    if ((e->kind == Kind::EveryEndOfFrame) != endOfFrame) continue;
    switch (e->kind) {
      case Kind::Timer:
        // The small tolerance lets a timer fire on the frame that reaches its due time even if
        // rounding leaves the clock slightly short.
        if (Clock(e->unscaled) + 1e-9 < e->due) break;
        // Marked before the call, so the timer cannot fire again even if its handler throws.
        e->state->disposed = true;
        e->fire();
        break;
      case Kind::Interval:
        // One tick per frame at most, as a frame-driven interval does.
        if (Clock(e->unscaled) + 1e-9 < e->due) break;
        // Advanced from the previous due time, not from the clock, so late frames do not slow the
        // average rate. With a period of 0.1 and due at 0.1, a frame at 0.35 ticks once and sets
        // 0.2; the next two frames tick again, and then it waits for 0.4.
        e->due += e->period;
        e->tick(e->count++);
        break;
      case Kind::EveryUpdate:
      case Kind::EveryEndOfFrame:
        e->fire();
        break;
    }
  }
  std::erase_if(S().entries, [](const auto& e) { return !e->state->Live(); });
}

const int kTimers = Engine::AddEngineSystem(EngineSystem::ReactiveTimers, Phase::Timers, "ReactiveTimers",
                                            [] { Step(false); });
const int kEndOfFrame = Engine::AddEngineSystem(EngineSystem::ReactiveEndOfFrame, Phase::EndOfFrame,
                                                "ReactiveEndOfFrame", [] { Step(true); });

}  // namespace

Subscription Observable::Timer(double milliseconds, std::function<void()> fire, const Object* owner,
                               bool unscaledTime) {
  auto e = std::make_shared<Entry>();
  e->kind = Kind::Timer;
  e->unscaled = unscaledTime;
  // A negative delay counts as zero, which makes the timer due at the next Timers step.
  e->due = Clock(unscaledTime) + std::max(0.0, milliseconds) / 1000.0;
  e->fire = std::move(fire);
  return AddEntry(std::move(e), owner);
}

Subscription Observable::Interval(double milliseconds, std::function<void(long)> tick, const Object* owner,
                                  bool unscaledTime) {
  auto e = std::make_shared<Entry>();
  e->kind = Kind::Interval;
  e->unscaled = unscaledTime;
  // A period of zero would tick every frame; that is what EveryUpdate is for.
  e->period = std::max(1.0, milliseconds) / 1000.0;
  e->due = Clock(unscaledTime) + e->period;
  e->tick = std::move(tick);
  return AddEntry(std::move(e), owner);
}

Subscription Observable::EveryUpdate(std::function<void()> frame, const Object* owner) {
  auto e = std::make_shared<Entry>();
  e->kind = Kind::EveryUpdate;
  e->fire = std::move(frame);
  return AddEntry(std::move(e), owner);
}

Subscription Observable::EveryEndOfFrame(std::function<void()> frame, const Object* owner) {
  auto e = std::make_shared<Entry>();
  e->kind = Kind::EveryEndOfFrame;
  e->fire = std::move(frame);
  return AddEntry(std::move(e), owner);
}

int Observable::ActiveCount() {
  return static_cast<int>(
      std::count_if(S().entries.begin(), S().entries.end(), [](const auto& e) { return e->state->Live(); }));
}

}  // namespace engine
