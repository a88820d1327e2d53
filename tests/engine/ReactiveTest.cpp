/*
 * Checks push streams: a property that replays its current value to new subscribers, a subject
 * that does not, and subscriptions that end by disposal, through their owner or as a group. The
 * tests subscribe lambdas that record or count calls, push values, and compare the outcome with
 * what is expected.
 */
#include "engine/Reactive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ReactiveProperty;
using engine::Subject;
using engine::Subscription;

TEST(Reactive, PropertyGivesItsCurrentValueOnSubscribeAndThenEveryChange) {
  ReactiveProperty<bool> loaded(false);
  std::vector<bool> early;
  loaded.Subscribe([&](bool v) { early.push_back(v); });
  loaded.SetValue(true);
  loaded.SetValue(true);  // no change, no push

  std::vector<bool> late;
  loaded.Subscribe([&](bool v) { late.push_back(v); });  // after the change: still sees true

  EXPECT_EQ(early, (std::vector<bool>{false, true}));
  EXPECT_EQ(late, (std::vector<bool>{true}));

  // Pushes although the value stays true, so each list grows by one: early from 2 to 3, late from
  // 1 to 2.
  loaded.SetValueAndForceNotify(true);
  EXPECT_EQ(early.size(), 3u);
  EXPECT_EQ(late.size(), 2u);
  EXPECT_TRUE(loaded.Value());
}

TEST(Reactive, DisposedAndOwnerlessSubscriptionsAreNeverCalledAgain) {
  Subject<int> s;
  std::vector<std::string> calls;
  Subscription a = s.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
  engine::Object owner;
  s.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); }).AddTo(owner);
  s.OnNext(1);
  a.Dispose();
  s.OnNext(2);
  owner.life()->alive = false;  // as when the engine destroys the owner
  s.OnNext(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_TRUE(a.IsDisposed());
  // One subscription was disposed and the other lost its owner; after the third push neither is
  // still held.
  EXPECT_EQ(s.ObserverCount(), 0u);
}

TEST(Reactive, HandlersMaySubscribeAndDisposeDuringAPush) {
  Subject<int> s;
  std::vector<std::string> calls;
  Subscription second;
  Subscription first = s.Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    second.Dispose();  // the later subscriber is skipped for this value already
    s.Subscribe([&](int w) { calls.push_back("added" + std::to_string(w)); });
  });
  second = s.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
  s.OnNext(1);  // "added" joins after the push began: it waits for the next value
  // Otherwise the second push would log "first2" and subscribe yet another handler.
  first.Dispose();
  s.OnNext(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "added2"}));
}

TEST(Reactive, CompositeDisposesEverything) {
  Subject<int> s;
  int n = 0;
  engine::CompositeSubscription group;
  group.Add(s.Subscribe([&](int) { ++n; }));
  group.Add(s.Subscribe([&](int) { ++n; }));
  s.OnNext(0);
  group.Dispose();
  s.OnNext(0);
  // Both handlers heard the first push and neither the second.
  EXPECT_EQ(n, 2);
}
