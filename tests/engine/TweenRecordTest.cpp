// Tween records and their callbacks: callbacks kept inside the record (or, when too large, on
// the heap and counted), kept handles to finished tweens, and timelines of sequences reused.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/InlineFunction.h"
#include "engine/Tween.h"
#include "support/EngineFixture.h"

namespace {

using engine::InlineFunction;
using engine::InlineFunctionSpills;

// Each case builds a function, calls it with 1, moves it and calls it again. With the token at 4
// the results are 1 + 4 + 4 = 9, 1 + 12 = 13 and 1 * 4 = 4.
TEST(InlineFunctionTest, SmallCapturesStayInPlaceLargeOnesSpillCountedAndAllRun) {
  auto token = std::make_shared<int>(4);
  const std::array<double, 12> big{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  struct Case {
    const char* what;
    // The makers are plain function pointers and take the token as an argument, so the table
    // itself holds no reference that would upset the final use count.
    InlineFunction<int(int)> (*make)(const std::shared_ptr<int>&, const std::array<double, 12>&);
    int expect;
    std::uint64_t spills;
  };
  const Case cases[] = {
      {"a handle and a value",
       [](const std::shared_ptr<int>& t, const std::array<double, 12>&) -> InlineFunction<int(int)> {
         int* raw = t.get();
         return [t, raw](int x) { return x + *t + *raw; };
       },
       9, 0},
      {"a capture larger than the buffer",
       [](const std::shared_ptr<int>&, const std::array<double, 12>& b) -> InlineFunction<int(int)> {
         return [b](int x) { return x + static_cast<int>(b[11]); };
       },
       13, 1},
      {"a std::function holding a lambda",
       [](const std::shared_ptr<int>& t, const std::array<double, 12>&) -> InlineFunction<int(int)> {
         // Only spills of InlineFunction itself are counted: the std::function object fits in the
         // buffer, wherever it keeps its own lambda.
         std::function<int(int)> f = [t](int x) { return x * *t; };
         return f;
       },
       4, 0},
  };
  for (const Case& c : cases) {
    // The counter is shared by all cases and only its growth is compared. It is read again after
    // the move, so moving a spilled capture must not count as a second spill.
    const auto before = InlineFunctionSpills();
    InlineFunction<int(int)> f = c.make(token, big);
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(f(1), c.expect) << c.what;
    InlineFunction<int(int)> moved = std::move(f);
    EXPECT_FALSE(f) << c.what;
    EXPECT_EQ(moved(1), c.expect) << c.what;
    EXPECT_EQ(InlineFunctionSpills() - before, c.spills) << c.what;
  }
  // Every capture of the token went with its function.
  EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunctionTest, EmptySourcesGiveAnEmptyFunctionAndStateLivesBetweenCalls) {
  std::function<void()> none;
  void (*nothing)() = nullptr;
  // An empty std::function and a null function pointer are objects of callable types; wrapped
  // without a look inside, they would test as true and fail only when called.
  EXPECT_FALSE(InlineFunction<void()>(none));
  EXPECT_FALSE(InlineFunction<void()>(nothing));
  EXPECT_FALSE(InlineFunction<void()>(nullptr));
  // The first pair of brackets makes an empty function, the second calls it.
  EXPECT_THROW(InlineFunction<void()>()(), std::bad_function_call);

  InlineFunction<int()> counter = [n = 0]() mutable { return ++n; };
  counter();
  EXPECT_EQ(counter(), 2);

  // Cleared, the capture goes at once (a tween lets its captures go when it ends).
  auto token = std::make_shared<int>(0);
  InlineFunction<void()> holder = [token] {};
  EXPECT_EQ(token.use_count(), 2);
  holder = nullptr;
  EXPECT_FALSE(holder);
  EXPECT_EQ(token.use_count(), 1);
}

class TweenRecordTest : public testing_support::EngineFixture {};

TEST_F(TweenRecordTest, AKeptHandleReadsItsFinishedTweenAsDoneAndHoldsNothingOfIt) {
  auto token = std::make_shared<int>(0);
  float v = 0;
  // Getter and setter each copy the token, so with the local one the count is 3 before OnComplete
  // adds the fourth.
  engine::TweenPtr kept = engine::Tweens::To([&v, token] { return v; }, [&v, token](float x) { v = x; }, 1.0f, 0.1f);
  int completed = 0;
  kept->OnComplete([token, &completed] { ++completed; });
  EXPECT_EQ(token.use_count(), 4);
  RunFrames(20);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(kept->IsActive());
  EXPECT_TRUE(kept->IsComplete());
  EXPECT_EQ(token.use_count(), 1) << "a finished tween let its callbacks go";

  // Later tweens never land in the record a handle still holds, and the old one stays done.
  std::vector<engine::TweenPtr> later;
  // The handles are kept in the vector so that all fifty records are in use at once and none can
  // be handed out twice.
  for (int i = 0; i < 50; ++i) later.push_back(engine::Tweens::DelayedCall(1.0f, [] {}));
  for (const auto& t : later) EXPECT_NE(t.get(), kept.get());
  EXPECT_FALSE(kept->IsActive());
  // Killing a tween that is already done must not run its completion callback a second time.
  kept->Kill(true);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenRecordTest, ASequenceStartedAgainBeginsWithAnEmptyTimeline) {
  std::vector<std::string> log;
  {
    engine::Sequence first;
    first.AppendCallback([&] { log.push_back("first"); }).AppendInterval(2.0f);
    first.Append(engine::Tweens::DelayedCall(1.0f, [&] { log.push_back("first late"); }));
    // The callback takes no time, so the length is 0 + 2 + 1 = 3.
    EXPECT_FLOAT_EQ(first.Duration(), 3.0f);
    // Killed before any frame has run, so not even the callback at time 0 is logged.
    first.tween()->Kill();
  }
  RunFrames(2);  // the killed sequence leaves the list; its timeline is free again
  for (int round = 0; round < 3; ++round) {
    engine::Sequence again;
    // A timeline reused with its old entries would show here as a length of 3, or 0.5 from the
    // second round on.
    EXPECT_FLOAT_EQ(again.Duration(), 0.0f) << round;
    again.AppendCallback([&log, round] { log.push_back("again " + std::to_string(round)); });
    again.AppendInterval(0.5f);
    EXPECT_FLOAT_EQ(again.Duration(), 0.5f) << round;
    RunFrames(72);
    EXPECT_TRUE(again.tween()->IsComplete()) << round;
  }
  // One entry a round: nothing of the killed sequence ran, and no round replayed the callback of
  // the one before.
  EXPECT_EQ(log, (std::vector<std::string>{"again 0", "again 1", "again 2"}));
}

}  // namespace
