#pragma once
// Routines on the main thread as C++20 coroutines.
//
// A Task starts eagerly and runs to its first suspension, so a method returning Task<>
// has done its first step when it returns. It can wait for:
//   co_await NextFrame{};            the routines phase of the next frame
//   co_await EndOfFrame{};           the end-of-frame phase of this frame
//   co_await Delay(600);             milliseconds of unscaled time (DelayScaled: game time)
//   co_await WaitUntil(predicate);   checked once per frame in the routines phase
//   co_await otherTask;              another task's end (its failure is rethrown here)
//   co_await *asyncOperation;        a scene load or unload (engine/SceneManager.h)
//
// Whoever holds the Task owns the routine: destroying the Task ends it at its current
// suspension and runs its destructors. Component::StartRoutine ties a routine to a component,
// so it ends with its owner. A failure that escapes a routine ends it; it reaches whoever
// awaits it, and a failure nobody observes is written to the developer log.
//
// A routine that is a member of a component whose object is inactive (or that takes such a
// component as its first parameter) does not start at once: it waits at its start until it
// is awaited or handed to StartRoutine of an active owner, and StartRoutine of an inactive
// owner drops it unrun. So starting a routine on an inactive object runs none of it.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;

// One suspended wait. The scheduler holds it; the waiting awaiter cancels it when the
// coroutine frame is destroyed, so the scheduler never resumes a dead frame.
struct Waiter {
  std::coroutine_handle<> handle;
  bool cancelled = false;
};

class Scheduler {
 public:
  // Resumes a coroutine; every resumption goes through here so that routines retired
  // while code is running are destroyed only once it has suspended.
  static void Resume(std::coroutine_handle<> handle);
  static bool Resuming();

  static std::shared_ptr<Waiter> WaitNextFrame(std::coroutine_handle<> h);
  static std::shared_ptr<Waiter> WaitEndOfFrame(std::coroutine_handle<> h);
  static std::shared_ptr<Waiter> WaitUntilTime(std::coroutine_handle<> h, double time, bool unscaled);
  static std::shared_ptr<Waiter> WaitCondition(std::coroutine_handle<> h, std::function<bool()> predicate);

  // Destroys a routine now, or once the running code suspends.
  static void Retire(std::coroutine_handle<> frame);

  // Engine phases.
  static void RunRoutinesPhase();
  static void RunEndOfFramePhase();
  static void Reset();

  // Writes an unobserved routine failure to the developer log.
  static void ReportFailure(std::exception_ptr error);
};

template <class T>
class Task;

namespace detail {

// Whether a component cannot hold a routine now (dead, or its object inactive).
bool RoutineOwnerInactive(const Component* c);

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  bool observed = false;
  bool owned = false;  // held by a component: nobody can await it, so report failures at once
  bool finished = false;
  bool started = true;  // false while a routine of an inactive component waits at its start

  PromiseBase() = default;
  // A member routine of a component (or one whose first parameter is a component).
  // (A pointer test, so that a closure type, incomplete inside its own body, simply fails;
  // the reference is taken off because GCC deduces Self as one here.)
  template <class Self, class... Args>
    requires std::is_convertible_v<std::remove_reference_t<Self>*, const Component*>
  explicit PromiseBase(Self& self, Args&...) : started(!RoutineOwnerInactive(&self)) {}
  template <class Self, class... Args>
    requires std::is_convertible_v<Self*, const Component*>
  explicit PromiseBase(Self* self, Args&...) : started(!self || !RoutineOwnerInactive(self)) {}

  struct InitialAwaiter {
    bool start;
    bool await_ready() const noexcept { return start; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  InitialAwaiter initial_suspend() const noexcept { return {started}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto& p = h.promise();
      p.finished = true;
      if (p.continuation) return p.continuation;
      if (p.error && p.owned && !p.observed) {
        p.observed = true;
        Scheduler::ReportFailure(p.error);
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
  using PromiseBase::PromiseBase;
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <>
struct Promise<void> : PromiseBase {
  using PromiseBase::PromiseBase;
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool IsDone() const { return !h_ || h_.promise().finished; }
  // False while a routine of an inactive component waits at its start.
  bool Started() const { return !h_ || h_.promise().started; }
  // Runs a waiting routine to its first suspension (Component::StartRoutine does this).
  void Begin() {
    if (!h_ || h_.promise().started) return;
    h_.promise().started = true;
    Scheduler::Resume(h_);
  }
  bool Failed() const { return h_ && h_.promise().finished && h_.promise().error; }
  std::exception_ptr Error() const { return h_ ? h_.promise().error : nullptr; }

  // Marks the routine as held by an owner that never awaits it (Component::StartRoutine).
  void MarkOwned() {
    if (!h_) return;
    auto& p = h_.promise();
    p.owned = true;
    if (p.finished && p.error && !p.observed) {
      p.observed = true;
      Scheduler::ReportFailure(p.error);
    }
  }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.promise().finished; }
    bool await_suspend(std::coroutine_handle<> awaiting) {
      auto& p = h.promise();
      if (!p.started) {
        // Awaiting a waiting routine starts it; it may be over at once.
        p.started = true;
        Scheduler::Resume(h);
        if (p.finished) return false;
      }
      p.continuation = awaiting;
      return true;
    }
    T await_resume() {
      if (!h) throw std::runtime_error("awaited an empty task");
      auto& p = h.promise();
      p.continuation = {};
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
    ~Awaiter() {
      // The awaiting frame is being destroyed while this task still runs: forget it.
      if (h && !h.promise().finished) h.promise().continuation = {};
    }
  };
  Awaiter operator co_await() const noexcept { return Awaiter{h_}; }

  // The result of a finished task (rethrows its failure).
  T Result() {
    Awaiter a{h_};
    return a.await_resume();
  }

 private:
  void Release() {
    if (!h_) return;
    auto& p = h_.promise();
    if (p.finished && p.error && !p.observed) Scheduler::ReportFailure(p.error);
    Scheduler::Retire(h_);
    h_ = {};
  }
  Handle h_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

// Base of awaiters that park in the scheduler.
struct ParkedAwaiter {
  std::shared_ptr<Waiter> waiter;
  ParkedAwaiter() = default;
  ParkedAwaiter(ParkedAwaiter&&) = default;
  ~ParkedAwaiter() {
    if (waiter) waiter->cancelled = true;
  }
};
}  // namespace detail

struct NextFrame : detail::ParkedAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { waiter = Scheduler::WaitNextFrame(h); }
  void await_resume() const noexcept {}
};

struct EndOfFrame : detail::ParkedAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) { waiter = Scheduler::WaitEndOfFrame(h); }
  void await_resume() const noexcept {}
};

struct DelayAwaiter : detail::ParkedAwaiter {
  double seconds = 0;
  bool unscaled = true;
  DelayAwaiter(double s, bool u) : seconds(s), unscaled(u) {}
  bool await_ready() const noexcept { return false; }  // even 0 ms waits for the next routines phase
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
// Waits `milliseconds` of unscaled time.
inline DelayAwaiter Delay(double milliseconds) { return DelayAwaiter(milliseconds / 1000.0, true); }
// Waits `milliseconds` of scaled game time (stops while the time scale is 0).
inline DelayAwaiter DelayScaled(double milliseconds) { return DelayAwaiter(milliseconds / 1000.0, false); }

struct WaitUntil : detail::ParkedAwaiter {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<> h) { waiter = Scheduler::WaitCondition(h, predicate); }
  void await_resume() const noexcept {}
};

struct CompletionState {
  bool done = false;
  std::vector<std::shared_ptr<Waiter>> waiters;
};

// A hand-completed awaitable (for callbacks that should resume a routine).
class Completion {
 public:
  void Complete();
  bool IsDone() const { return state_->done; }
  struct Awaiter {
    std::shared_ptr<CompletionState> state;
    std::shared_ptr<Waiter> waiter;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
    ~Awaiter() {
      if (waiter) waiter->cancelled = true;
    }
  };
  Awaiter operator co_await() const { return Awaiter{state_, nullptr}; }
  Completion();

 private:
  std::shared_ptr<CompletionState> state_;
};


}  // namespace engine
