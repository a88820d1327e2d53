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

struct SchedulerState {
  std::vector<std::shared_ptr<Waiter>> nextFrame;
  std::vector<std::shared_ptr<Waiter>> endOfFrame;
  std::vector<Timed> timed;
  std::vector<Conditional> conditions;
  int depth = 0;
  std::vector<std::coroutine_handle<>> graveyard;
  std::set<void*> retired;
};
SchedulerState& S() { return detail::Local<SchedulerState>(); }

void FlushGraveyard() {
  auto& s = S();
  while (!s.graveyard.empty()) {
    auto frames = std::move(s.graveyard);
    s.graveyard.clear();
    for (auto h : frames) {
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
  auto w = std::make_shared<Waiter>(Waiter{h, false});
  S().nextFrame.push_back(w);
  return w;
}
std::shared_ptr<Waiter> Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
  auto w = std::make_shared<Waiter>(Waiter{h, false});
  S().endOfFrame.push_back(w);
  return w;
}
std::shared_ptr<Waiter> Scheduler::WaitUntilTime(std::coroutine_handle<> h, double due, bool unscaled) {
  auto w = std::make_shared<Waiter>(Waiter{h, false});
  S().timed.push_back(Timed{w, due, unscaled});
  return w;
}
std::shared_ptr<Waiter> Scheduler::WaitCondition(std::coroutine_handle<> h, std::function<bool()> predicate) {
  auto w = std::make_shared<Waiter>(Waiter{h, false});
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

void Scheduler::RunRoutinesPhase() {
  auto& s = S();
  auto next = std::move(s.nextFrame);
  s.nextFrame.clear();
  for (auto& w : next) Fire(w);

  // Delays due by now; waits added while resuming are looked at next frame.
  const double now = Time::timeAsDouble(), unow = Time::unscaledTimeAsDouble();
  std::vector<std::shared_ptr<Waiter>> due;
  std::erase_if(s.timed, [&](const Timed& t) {
    if (t.waiter->cancelled) return true;
    if (t.due <= (t.unscaled ? unow : now) + 1e-9) {
      due.push_back(t.waiter);
      return true;
    }
    return false;
  });
  for (auto& w : due) Fire(w);

  std::vector<std::shared_ptr<Waiter>> ready;
  auto conditions = std::move(s.conditions);
  s.conditions.clear();
  for (auto& c : conditions) {
    if (c.waiter->cancelled) continue;
    bool ok = false;
    try {
      ok = c.predicate();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("WaitUntil: ") + e.what());
      ok = true;
    }
    if (ok) ready.push_back(c.waiter);
    else s.conditions.push_back(std::move(c));
  }
  for (auto& w : ready) Fire(w);
}

void Scheduler::RunEndOfFramePhase() {
  auto& s = S();
  auto list = std::move(s.endOfFrame);
  s.endOfFrame.clear();
  for (auto& w : list) Fire(w);
}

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
  double base = unscaled ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
  waiter = Scheduler::WaitUntilTime(h, base + seconds, unscaled);
}

Completion::Completion() : state_(std::make_shared<CompletionState>()) {}

void Completion::Complete() {
  if (state_->done) return;
  state_->done = true;
  auto waiters = std::move(state_->waiters);
  state_->waiters.clear();
  for (auto& w : waiters) Fire(w);
}

bool Completion::Awaiter::await_ready() const noexcept { return state->done; }
void Completion::Awaiter::await_suspend(std::coroutine_handle<> h) {
  waiter = std::make_shared<Waiter>(Waiter{h, false});
  state->waiters.push_back(waiter);
}

}  // namespace engine
