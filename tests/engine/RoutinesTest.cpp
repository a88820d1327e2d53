/*
 * Tests coroutine tasks, the routines that components run from them, tweens and easing curves. A
 * coroutine suspends on awaits such as NextFrame, Delay or EndOfFrame and goes on as RunFrames or
 * RunSeconds advances the engine. Progress is written to counters and flags outside the coroutine,
 * where a test can still read it once the coroutine is gone. Routines passed to StartRoutine end
 * with their component or when its object is deactivated; other tests hold the Task themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RoutinesTest : public testing_support::EngineFixture {};

struct Counter {
  int steps = 0;
  bool cleaned = false;
};
// Lives in the coroutine's frame. The loop in CountFrames has no exit, so cleaned can turn true
// only when the frame is destroyed from outside. The Counter must outlive that frame, because the
// destructor writes to it.
struct Cleanup {
  Counter* c;
  ~Cleanup() { c->cleaned = true; }
};

Task<> CountFrames(Counter* c) {
  Cleanup guard{c};
  for (;;) {
    ++c->steps;
    co_await NextFrame{};
  }
}

TEST_F(RoutinesTest, StartsEagerlyAndEndsWithItsOwner) {
  Counter counter;
  GameObject* owner = GameObject::Create("owner");
  auto* comp = owner->AddComponent<Component>();
  comp->StartRoutine(CountFrames(&counter));
  EXPECT_EQ(counter.steps, 1) << "runs to its first suspension at once";
  RunFrames(3);
  // One step at the start plus one in each of three frames.
  EXPECT_EQ(counter.steps, 4);
  Object::Destroy(owner);
  RunFrames(1);
  EXPECT_TRUE(counter.cleaned) << "the routine's destructors ran with its owner";
  // Sampled rather than assumed to be 4, since destruction waits for the end of the frame and the
  // routine may step once more before it.
  int steps = counter.steps;
  RunFrames(3);
  EXPECT_EQ(counter.steps, steps);
}

TEST_F(RoutinesTest, DeactivatingTheOwnerEndsItsRoutines) {
  Counter counter;
  GameObject* owner = GameObject::Create("owner");
  owner->AddComponent<Component>()->StartRoutine(CountFrames(&counter));
  owner->SetActive(false);
  // No frame is run in between: the routine is torn down inside SetActive.
  EXPECT_TRUE(counter.cleaned);
}

Task<int> Twice(int v) {
  co_await Delay(100);
  co_return v * 2;
}

Task<> Chain(int* out, double* when) {
  int a = co_await Twice(3);
  *out = a;
  *when = Time::unscaledTimeAsDouble();
}

TEST_F(RoutinesTest, DelaysUseUnscaledTimeAndTasksAwaitTasks) {
  int result = 0;
  double when = 0;
  // With scaled time standing still, only unscaled time can complete the 100 ms delay: 0.09 s is
  // too short, 0.12 s is enough.
  Time::SetTimeScale(0.0f);
  Task<> t = Chain(&result, &when);
  RunSeconds(0.09);
  EXPECT_EQ(result, 0);
  RunSeconds(0.03);
  EXPECT_EQ(result, 6) << "a paused game still counts unscaled delays";
  EXPECT_GE(when, 0.1);
  EXPECT_TRUE(t.IsDone());
}

Task<> Fails() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

Task<> CatchesChild(bool* caught) {
  try {
    // The exception surfaces at the await, so the awaiting task can catch it; that counts as
    // observed and keeps it out of the log.
    co_await Fails();
  } catch (const std::runtime_error&) {
    *caught = true;
  }
}

TEST_F(RoutinesTest, AFailureEndsTheRoutineAndIsLoggedOrRethrown) {
  GameObject* owner = GameObject::Create("owner");
  owner->AddComponent<Component>()->StartRoutine(Fails());
  RunFrames(2);
  EXPECT_TRUE(log.Contains("Routine failed: boom"));

  log.Clear();
  bool caught = false;
  Task<> t = CatchesChild(&caught);
  RunFrames(2);
  EXPECT_TRUE(caught);
  EXPECT_FALSE(log.ContainsSubstring("Routine failed")) << "an observed failure is not reported";
}

TEST_F(RoutinesTest, WaitUntilAndEndOfFrame) {
  bool flag = false;
  int phaseSeen = -1;
  // The closure is kept in a named variable because the coroutine reaches its captures through it
  // and would be left dangling if it were a temporary.
  auto waiter = [&]() -> Task<> {
    co_await WaitUntil([&] { return flag; });
    co_await EndOfFrame{};
    phaseSeen = static_cast<int>(Engine::CurrentPhase());
  };
  Task<> t = waiter();
  RunFrames(3);
  EXPECT_EQ(phaseSeen, -1);
  flag = true;
  // One frame is enough for both awaits: the condition is tested before the end-of-frame phase of
  // the same frame.
  RunFrames(1);
  EXPECT_EQ(phaseSeen, static_cast<int>(Phase::EndOfFrame));
}

TEST_F(RoutinesTest, TweensRunOnScaledOrUnscaledTimeAndDieWithTheirLink) {
  float a = 0, b = 0;
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear).SetUpdate(true);
  RunSeconds(0.5);
  EXPECT_NEAR(a, 0.5f, 0.02f);
  Time::SetTimeScale(0.0f);
  // Both tweens stood near 0.5. During this quarter second at scale 0 only the unscaled one moves,
  // to about 0.75.
  RunSeconds(0.25);
  EXPECT_NEAR(a, 0.5f, 0.02f);
  EXPECT_NEAR(b, 0.75f, 0.02f);
  Time::SetTimeScale(1.0f);

  GameObject* owner = GameObject::Create("owner");
  bool called = false;
  Tweens::DelayedCall(0.1f, [&] { called = true; })->SetLink(owner);
  Object::Destroy(owner);
  RunSeconds(0.2);
  EXPECT_FALSE(called);
}

TEST_F(RoutinesTest, EasingEndpoints) {
  // Steps through the enumerators by integer value, so it relies on their being contiguous from
  // Linear to InOutBounce.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5) << e;
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5) << e;
  }
  EXPECT_NEAR(Evaluate(Ease::InOutCirc, 0.5f), 0.5f, 1e-5);
}

}  // namespace

namespace {

// A component whose routines count their steps.
class Stepper : public Component {
 public:
  int steps = 0;
  Task<> Count() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
  Task<int> Once() {
    ++steps;
    co_return steps;
  }
};

TEST_F(RoutinesTest, ARoutineStartedOnAnInactiveOwnerRunsNoneOfItsSteps) {
  GameObject* owner = GameObject::Create("owner");
  auto* stepper = owner->AddComponent<Stepper>();
  owner->SetActive(false);
  stepper->StartRoutine(stepper->Count());
  EXPECT_EQ(stepper->steps, 0) << "not even its first step";
  owner->SetActive(true);
  RunFrames(2);
  EXPECT_EQ(stepper->steps, 0) << "it was dropped, not kept for later";
  EXPECT_EQ(stepper->RunningRoutineCount(), 0u);

  // Made while inactive, started once active: it runs from its start then.
  owner->SetActive(false);
  Task<> made = stepper->Count();
  owner->SetActive(true);
  // Reactivating the owner does not start a task that was merely created; it takes StartRoutine,
  // which then runs the first step at once.
  EXPECT_EQ(stepper->steps, 0);
  stepper->StartRoutine(std::move(made));
  EXPECT_EQ(stepper->steps, 1);
  RunFrames(1);
  EXPECT_EQ(stepper->steps, 2);
}

TEST_F(RoutinesTest, AwaitingARoutineOfAnInactiveComponentStartsIt) {
  GameObject* sleeping = GameObject::Create("sleeping");
  auto* stepper = sleeping->AddComponent<Stepper>();
  sleeping->SetActive(false);
  int got = 0;
  // Captures nothing and takes its pointers as parameters, which are copied into the coroutine's
  // frame.
  auto waiter = [](Stepper* s, int* out) -> Task<> { *out = co_await s->Once(); };
  Task<> t = waiter(stepper, &got);
  // Done without a single frame: Once has no suspension of its own, and awaiting it runs it
  // although its component is inactive.
  EXPECT_TRUE(t.IsDone());
  EXPECT_EQ(got, 1);
  EXPECT_EQ(stepper->steps, 1);
}

}  // namespace
