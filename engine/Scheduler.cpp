/*
 * Parks suspended coroutines as shared waiters in four queues (next frame, end of frame, timed,
 * conditional) and resumes them from two engine phases. An awaiter registers a waiter; a phase
 * moves the ready ones into a scratch list and Fire passes their handles to Scheduler::Resume.
 * Resume counts how deeply resumptions are nested, and Retire uses that count to put off
 * destroying a frame until the outermost one has returned. Completion keeps its own waiter list
 * and resumes from inside Complete instead of from a phase.
 */
#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Timed {
  std::shared_ptr<Waiter> waiter;
  double due;
  bool unscaled;
};
struct Conditional {
  std::shared_ptr<Waiter> waiter;
  std::function<bool()> predicate;
};

// Waits are made and dropped every frame by every routine that yields: their blocks (the
// waiter with its shared count) are kept for the next ones instead of going back to the heap.
struct FreeBlock {
  FreeBlock* next;
};
struct WaiterBlocks {
  FreeBlock* free = nullptr;
  size_t blockSize = 0;
};
thread_local WaiterBlocks t_waiterBlocks;

// allocate_shared rebinds this to its own combined block type, so T is not Waiter when memory is
// requested. The free list belongs to the thread, not to an allocator object, which is why all
// instances compare equal.
template <class T>
struct WaiterAllocator {
  using value_type = T;
  WaiterAllocator() = default;
  template <class U>
  WaiterAllocator(const WaiterAllocator<U>&) {}
  T* allocate(size_t n) {
    auto& blocks = t_waiterBlocks;
    // A freed block stores the list link in its own bytes, so it must be at least as large as
    // FreeBlock.
    const size_t size = std::max(sizeof(T) * n, sizeof(FreeBlock));
    if (blocks.free && blocks.blockSize == size) {
      FreeBlock* b = blocks.free;
      blocks.free = b->next;
      return reinterpret_cast<T*>(b);
    }
    return static_cast<T*>(::operator new(size));
  }
  void deallocate(T* p, size_t n) {
    auto& blocks = t_waiterBlocks;
    const size_t size = std::max(sizeof(T) * n, sizeof(FreeBlock));
    // The first block freed on a thread fixes the size this list keeps; blocks of another size go
    // back to the heap.
    if (blocks.blockSize == 0) blocks.blockSize = size;
    if (size != blocks.blockSize) {
      ::operator delete(p);
      return;
    }
    auto* b = reinterpret_cast<FreeBlock*>(p);
    b->next = blocks.free;
    blocks.free = b;
  }
  template <class U>
  bool operator==(const WaiterAllocator<U>&) const {
    return true;
  }
};

std::shared_ptr<Waiter> NewWaiter(std::coroutine_handle<> h) {
  return std::allocate_shared<Waiter>(WaiterAllocator<Waiter>(), Waiter{h, false});
}

struct SchedulerState {
  std::vector<std::shared_ptr<Waiter>> nextFrame;
  std::vector<std::shared_ptr<Waiter>> endOfFrame;
  std::vector<Timed> timed;
  std::vector<Conditional> conditions;
  // Number of Resume calls now on the stack; 0 means no routine is being resumed.
  int depth = 0;
  std::vector<std::coroutine_handle<>> graveyard;
  // Addresses of the frames in the graveyard: a second Retire of one is ignored and Resume refuses
  // it.
  std::set<void*> retired;
  // Scratch of the phases, kept for its capacity.
  std::vector<std::shared_ptr<Waiter>> firing;
  std::vector<Conditional> checking;
};
SchedulerState& S() { return detail::Local<SchedulerState>(); }

void FlushGraveyard() {
  auto& s = S();
  // Destructors run by destroy() may resume routines that retire further frames, so each batch is
  // moved to a local and the list is checked again.
  while (!s.graveyard.empty()) {
    auto frames = std::move(s.graveyard);
    s.graveyard.clear();
    for (auto h : frames) {
      // Erased before destroying, because a new coroutine may get the same address and Resume
      // would then refuse it.
      s.retired.erase(h.address());
      h.destroy();
    }
  }
}

void Fire(const std::shared_ptr<Waiter>& w) {
  if (!w || w->cancelled) return;
  w->cancelled = true;  // one shot
  Scheduler::Resume(w->handle);
}

}  // namespace

// If routine A (depth 1) completes something that resumes B (depth 2) and B retires A, A's frame
// is still in use further up the stack; it is destroyed when depth is back to 0.
void Scheduler::Resume(std::coroutine_handle<> handle) {
  auto& s = S();
  if (!handle || s.retired.count(handle.address())) return;
  ++s.depth;
  handle.resume();
  --s.depth;
  if (s.depth == 0) FlushGraveyard();
}

bool Scheduler::Resuming() { return S().depth > 0; }

std::shared_ptr<Waiter> Scheduler::WaitNextFrame(std::coroutine_handle<> h) {
  auto w = NewWaiter(h);
  S().nextFrame.push_back(w);
  return w;
}
std::shared_ptr<Waiter> Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
  auto w = NewWaiter(h);
  S().endOfFrame.push_back(w);
  return w;
}
std::shared_ptr<Waiter> Scheduler::WaitUntilTime(std::coroutine_handle<> h, double due, bool unscaled) {
  auto w = NewWaiter(h);
  S().timed.push_back(Timed{w, due, unscaled});
  return w;
}
std::shared_ptr<Waiter> Scheduler::WaitCondition(std::coroutine_handle<> h, std::function<bool()> predicate) {
  auto w = NewWaiter(h);
  S().conditions.push_back(Conditional{w, std::move(predicate)});
  return w;
}

void Scheduler::Retire(std::coroutine_handle<> frame) {
  if (!frame) return;
  auto& s = S();
  if (s.depth > 0) {
    if (s.retired.insert(frame.address()).second) s.graveyard.push_back(frame);
  } else {
    frame.destroy();
  }
}

// The three steps run in order, so a routine resumed by one step that parks in a later step's
// queue is already examined in this same phase. The phase must not be entered from a routine it
// resumes, as both would use the same scratch list.
void Scheduler::RunRoutinesPhase() {
  auto& s = S();
  // The waits of this frame are taken out first: those added while resuming wait for the next.
  auto& firing = s.firing;
  firing.clear();
  firing.swap(s.nextFrame);
  for (auto& w : firing) Fire(w);
  firing.clear();

  // Delays due by now; waits added while resuming are looked at next frame.
  const double now = Time::timeAsDouble(), unow = Time::unscaledTimeAsDouble();
  std::erase_if(s.timed, [&](const Timed& t) {
    if (t.waiter->cancelled) return true;
    // The tolerance absorbs rounding: a due time of 0.1 + 0.2 is stored slightly above 0.3 but
    // still fires at 0.3.
    if (t.due <= (t.unscaled ? unow : now) + 1e-9) {
      firing.push_back(t.waiter);
      return true;
    }
    return false;
  });
  for (auto& w : firing) Fire(w);
  firing.clear();

  auto& ready = firing;
  auto& conditions = s.checking;
  conditions.clear();
  conditions.swap(s.conditions);
  for (auto& c : conditions) {
    if (c.waiter->cancelled) continue;
    bool ok = false;
    try {
      ok = c.predicate();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("WaitUntil: ") + e.what());
      // A throwing predicate counts as met, so the routine continues instead of logging the same
      // error every frame.
      ok = true;
    }
    // Routines are fired only after all predicates have been checked, so one that resumes cannot
    // change another's result in this frame.
    if (ok) ready.push_back(c.waiter);
    else s.conditions.push_back(std::move(c));
  }
  conditions.clear();
  for (auto& w : ready) Fire(w);
  ready.clear();
}

void Scheduler::RunEndOfFramePhase() {
  auto& s = S();
  auto& firing = s.firing;
  firing.clear();
  firing.swap(s.endOfFrame);
  for (auto& w : firing) Fire(w);
  firing.clear();
}

// Parked routines are neither resumed nor destroyed here; their frames stay with their owners.
// Waiters held by a Completion are not touched.
void Scheduler::Reset() {
  auto& s = S();
  for (auto& w : s.nextFrame) w->cancelled = true;
  for (auto& w : s.endOfFrame) w->cancelled = true;
  for (auto& t : s.timed) t.waiter->cancelled = true;
  for (auto& c : s.conditions) c.waiter->cancelled = true;
  s.nextFrame.clear();
  s.endOfFrame.clear();
  s.timed.clear();
  s.conditions.clear();
  if (s.depth == 0) FlushGraveyard();
}

void Scheduler::ReportFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine failed: unknown failure");
  }
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
  // The due time is fixed at suspension on the clock it will be compared with: 0.6 s from 10.0 is
  // due at 10.6.
  double base = unscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
  waiter = Scheduler::WaitUntilTime(h, base + seconds, unscaled);
}

Completion::Completion() : state_(std::make_shared<CompletionState>()) {}

void Completion::Complete() {
  if (state_->done) return;
  state_->done = true;
  // The list is moved out first because a resumed routine may destroy this Completion; from here
  // on only the local is used. Since done is already set, awaiting again passes straight through.
  auto waiters = std::move(state_->waiters);
  state_->waiters.clear();
  for (auto& w : waiters) Fire(w);
}

bool Completion::Awaiter::await_ready() const noexcept { return state->done; }
void Completion::Awaiter::await_suspend(std::coroutine_handle<> h) {
  waiter = NewWaiter(h);
  state->waiters.push_back(waiter);
}

}  // namespace engine
