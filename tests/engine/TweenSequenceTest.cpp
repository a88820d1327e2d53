/*
 * Steps sequences and an integer tween through chosen moments and checks the values and callbacks
 * at each. The tables give absolute times; the loops pass the difference from the previous time to
 * StepSeconds, which ticks the engine once. Setters and callbacks write to the test's locals
 * during those ticks, so the checks read plain variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "support/EngineFixture.h"

namespace {

class TweenSequenceTest : public testing_support::EngineFixture {
 protected:
  // One frame of exactly this length.
  void StepSeconds(float dt) {
    // A length of zero or less runs no frame at all.
    if (dt > 0) engine::Engine::Tick(dt);
  }
};

TEST_F(TweenSequenceTest, AppendJoinInsertAndCallbacksKeepTheirTimes) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  engine::Sequence seq;
  auto ta = engine::Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f);
  ta->SetEase(engine::Ease::Linear);
  auto tb = engine::Tweens::To([&] { return b; }, [&](float v) { b = v; }, 4.0f, 2.0f);
  tb->SetEase(engine::Ease::Linear);
  seq.AppendCallback([&] { log.push_back("start"); })
      .Append(ta)                                    // 0 .. 1
      .AppendInterval(0.5f)                          // 1 .. 1.5
      .Append(tb)                                    // 1.5 .. 3.5
      .Join(engine::Tweens::DelayedCall(1.0f, [&] { log.push_back("joined"); }))  // at 2.5
      .InsertCallback(0.5f, [&] { log.push_back("half"); });
  // 1 + 0.5 + 2; the joined call and the inserted callback both lie inside that span and add
  // nothing.
  EXPECT_FLOAT_EQ(seq.Duration(), 3.5f);
  // The sequence's tween is linear as well, so that elapsed time and place on the timeline agree.
  seq.tween()->SetEase(engine::Ease::Linear);
  struct Check {
    float at, a, b;
    std::vector<std::string> log;
  };
  float t = 0;
  // At 2.5 tween b has run 1 of its 2 seconds, half of the way to 4. The last step overshoots the
  // end at 3.5, and the values must stop at their targets.
  for (const Check& c : std::vector<Check>{
           {0.25f, 2.5f, 0, {"start"}},
           {0.5f, 5, 0, {"start", "half"}},
           {1.25f, 10, 0, {"start", "half"}},
           {2.5f, 10, 2, {"start", "half", "joined"}},
           {4.0f, 10, 4, {"start", "half", "joined"}},
       }) {
    StepSeconds(c.at - t);
    t = c.at;
    EXPECT_NEAR(a, c.a, 1e-3f) << c.at;
    EXPECT_NEAR(b, c.b, 1e-3f) << c.at;
    EXPECT_EQ(log, c.log) << c.at;
  }
  EXPECT_TRUE(seq.tween()->IsComplete());
}

TEST_F(TweenSequenceTest, TweensInASequenceAreSteppedOnlyByIt) {
  float a = 0;
  engine::Sequence seq;
  auto ta = engine::Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  ta->SetEase(engine::Ease::Linear);
  seq.Append(ta);
  seq.tween()->Pause();
  StepSeconds(0.5f);
  // Stepped on its own, the tween would have reached 0.5 by now.
  EXPECT_FLOAT_EQ(a, 0.0f);
  // A killed sequence never reaches its later callbacks.
  bool late = false;
  // Only 0.5 s are played before the kill; the 1 s step after it would have passed 0.9.
  seq.InsertCallback(0.9f, [&] { late = true; });
  seq.tween()->Play();
  StepSeconds(0.5f);
  seq.tween()->Kill();
  StepSeconds(1.0f);
  EXPECT_FALSE(late);
  EXPECT_LT(a, 1.0f);
}

TEST_F(TweenSequenceTest, IntegerTweensRoundToTheNearest) {
  int v = 0;
  auto tw = engine::Tweens::ToInt([&] { return v; }, [&](int x) { v = x; }, 10, 1.0f);
  tw->SetEase(engine::Ease::Linear);
  struct Case {
    float at;
    int v;
  };
  float t = 0;
  // 0.24 s gives 2.4 and rounds to 2, 0.26 s gives 2.6 and rounds to 3, where cutting off would
  // give 2.
  for (Case c : {Case{0.24f, 2}, Case{0.26f, 3}, Case{0.5f, 5}, Case{1.0f, 10}, Case{2.0f, 10}}) {
    StepSeconds(c.at - t);
    t = c.at;
    EXPECT_EQ(v, c.v) << c.at;
  }
}

}  // namespace
