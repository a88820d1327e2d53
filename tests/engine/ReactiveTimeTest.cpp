/*
 * Drives timers, intervals, per-frame streams and throttling on simulated time: a test subscribes
 * callbacks that count or record, steps the clock with RunSeconds or RunFrames, and checks what
 * fired. Periods are given in milliseconds, while RunSeconds takes seconds. The last two tests
 * replace the local clock and the reachability query with lambdas; passing null puts the default
 * source back.
 */
#include "engine/ReactiveTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LocalTime.h"
#include "engine/Reachability.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ReactiveTimeTest : public testing_support::EngineFixture {};

TEST_F(ReactiveTimeTest, ATimerFiresOnceAfterItsTimeUnlessDisposedOrItsOwnerIsGone) {
  int fired = 0, cancelled = 0, orphaned = 0;
  Observable::Timer(500, [&] { ++fired; });
  Subscription stop = Observable::Timer(500, [&] { ++cancelled; });
  GameObject* owner = GameObject::Create("Owner");
  Observable::Timer(500, [&] { ++orphaned; }, owner);

  RunSeconds(0.3);
  GameObject::Destroy(owner);
  // 0.3 + 0.18 = 0.48 s, just short of 500 ms, so the second timer is disposed while still
  // pending. The next 0.05 s carries the remaining one past its time.
  RunSeconds(0.18);
  EXPECT_EQ(fired, 0);
  stop.Dispose();
  RunSeconds(0.05);
  EXPECT_EQ(fired, 1);
  RunSeconds(2);
  EXPECT_EQ(fired, 1) << "one shot";
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(orphaned, 0);
  stop.Dispose();  // disposing again does nothing
  EXPECT_EQ(Observable::ActiveCount(), 0);
}

TEST_F(ReactiveTimeTest, ScaledTimersWaitOutAPauseAndUnscaledOnesDoNot) {
  int scaled = 0, unscaled = 0;
  Observable::Timer(200, [&] { ++scaled; });
  // The trailing arguments say that it has no owner and runs on unscaled time.
  Observable::Timer(200, [&] { ++unscaled; }, nullptr, true);
  Time::SetTimeScale(0);
  RunSeconds(1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  Time::SetTimeScale(1);
  // The second spent at scale 0 counted for nothing, so the scaled timer still needs its full 200
  // ms.
  RunSeconds(0.25);
  EXPECT_EQ(scaled, 1);
}

TEST_F(ReactiveTimeTest, AnIntervalCountsItsTicksEveryPeriod) {
  std::vector<long> ticks;
  Subscription s = Observable::Interval(1000, [&](long n) { ticks.push_back(n); });
  // Ticks come at 1, 2 and 3 s and are numbered from 0; the extra 0.05 s leaves room for the
  // length of a frame.
  RunSeconds(3.05);
  EXPECT_EQ(ticks, (std::vector<long>{0, 1, 2}));
  s.Dispose();
  RunSeconds(2);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(ReactiveTimeTest, PerFrameStreamsRunEachFrameTheEndOfFrameOneAfterLateUpdate) {
  int frames = 0;
  std::vector<std::string> order;
  Observable::EveryUpdate([&] { ++frames; order.push_back("update"); });
  Observable::EveryEndOfFrame([&] { order.push_back("end"); });
  RunFrames(3);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "end", "update", "end", "update", "end"}));
}

TEST_F(ReactiveTimeTest, ThrottleFirstPassesTheFirstValueAndDropsTheRestOfItsWindow) {
  Subject<int> presses;
  std::vector<int> passed;
  Observable::SubscribeThrottleFirst<Subject<int>, int>(presses, 500, [&](const int& v) { passed.push_back(v); });
  presses.OnNext(1);
  presses.OnNext(2);
  RunSeconds(0.3);
  presses.OnNext(3);
  // The window opened by 1 lasts 500 ms. The value 3 arrives at 0.3 s and is dropped; 4 arrives at
  // 0.55 s, passes and opens a new window, which swallows 5.
  RunSeconds(0.25);
  presses.OnNext(4);  // the window has closed
  presses.OnNext(5);
  EXPECT_EQ(passed, (std::vector<int>{1, 4}));
}

TEST_F(ReactiveTimeTest, TheLocalClockIsReplacedOnceAndTheHourFollowsIt) {
  LocalTime::SetProvider([] { return LocalClock{7, 5, 9}; });
  EXPECT_EQ(LocalTime::Format(LocalTime::Now()), "07:05:09");
  EXPECT_EQ(Application::LocalHour(), 7);
  EXPECT_EQ(LocalTime::Format({23, 59, 59}), "23:59:59");
  LocalTime::SetProvider(nullptr);
  LocalClock now = LocalTime::Now();
  // The real hour is unknown to the test, so only its range is checked.
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
}

TEST_F(ReactiveTimeTest, ReachabilityAsksTheReplacedQueryAndGoesBackToTheMachine) {
  Reachability::SetQuery([] { return false; });
  EXPECT_FALSE(Reachability::IsReachable());
  Reachability::SetQuery([] { return true; });
  EXPECT_TRUE(Reachability::IsReachable());
  Reachability::SetQuery(nullptr);
  EXPECT_EQ(Reachability::IsReachable(), Reachability::AnyInterfaceUp());
  Reachability::SetQuery([] { return false; });
  Engine::Reset();
  EXPECT_EQ(Reachability::IsReachable(), Reachability::AnyInterfaceUp()) << "a fresh world asks the machine";
}

}  // namespace
