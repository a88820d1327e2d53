#pragma once
// Time operators over the reactive pieces (engine/Reactive.h): a one-shot timer, an
// interval, per-frame and end-of-frame streams, and throttle-first.
//
// Timers, intervals and per-frame streams are stepped in the Timers phase of the frame (after
// Update and the tweens), end-of-frame streams in the EndOfFrame phase. Each returns a
// Subscription: disposing it cancels what has not fired yet, and tying it to an object (the
// `owner` argument or Subscription::AddTo) ends it when that object is destroyed. Timers run
// on scaled time unless asked for unscaled time. Main thread only; state is per world.
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/Reactive.h"
#include "engine/Time.h"

namespace engine {

class Observable {
 public:
  // Calls `fire` once, `milliseconds` from now.
  static Subscription Timer(double milliseconds, std::function<void()> fire, const Object* owner = nullptr,
                            bool unscaledTime = false);
  // Calls `tick` with 0, 1, 2, ... every `milliseconds`, the first one period from now.
  static Subscription Interval(double milliseconds, std::function<void(long)> tick, const Object* owner = nullptr,
                               bool unscaledTime = false);
  // Calls `frame` once every frame from the next Timers phase on.
  static Subscription EveryUpdate(std::function<void()> frame, const Object* owner = nullptr);
  // Calls `frame` at the end of every frame from this frame's end on.
  static Subscription EveryEndOfFrame(std::function<void()> frame, const Object* owner = nullptr);

  // Passes the first value on, then drops values until `milliseconds` have passed since it.
  template <class T>
  static std::function<void(const T&)> ThrottleFirst(double milliseconds, std::function<void(const T&)> next,
                                                     bool unscaledTime = false) {
    auto openAt = std::make_shared<double>(-1.0);
    return [=](const T& value) {
      const double now = unscaledTime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
      if (*openAt >= 0 && now < *openAt) return;
      *openAt = now + milliseconds / 1000.0;
      next(value);
    };
  }
  // The same for a Subject or property: subscribes the throttled handler.
  template <class Source, class T>
  static Subscription SubscribeThrottleFirst(Source& source, double milliseconds, std::function<void(const T&)> next,
                                             bool unscaledTime = false) {
    return source.Subscribe(ThrottleFirst<T>(milliseconds, std::move(next), unscaledTime));
  }

  // Live timers, intervals and streams of this world (tests, diagnostics).
  static int ActiveCount();
};

}  // namespace engine
