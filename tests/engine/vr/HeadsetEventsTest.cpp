// Headset events: each reaches its own listeners only, the state a runtime reports follows
// them, a polled state raises only on a change, and an input timeline raises them in time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/vr/HeadsetEvents.h"
#include "engine/vr/InputTimeline.h"
#include "support/EngineFixture.h"

using engine::HeadsetEvent;
using engine::HeadsetEvents;

namespace {

class HeadsetEventsTest : public testing_support::EngineFixture {
 protected:
  // Listens to every event, writing its timeline name into `heard`.
  void ListenToAll() {
    // Relies on the event values running from 0 without gaps and on Count coming last.
    for (int i = 0; i < static_cast<int>(HeadsetEvent::Count); ++i) {
      const auto e = static_cast<HeadsetEvent>(i);
      // e is captured by value because the variable ends with each turn of the loop, while the
      // listener is called long after.
      HeadsetEvents::On(e, [this, e] { heard.push_back(HeadsetEvents::Name(e)); });
    }
  }
  std::vector<std::string> heard;
};

TEST_F(HeadsetEventsTest, EachRaisedEventReachesItsOwnListenersAndMovesItsState) {
  ListenToAll();
  struct Case {
    HeadsetEvent event;
    bool present, focus, tracked;  // the state after it
  };
  // The rows run in order on one world without a reset, so each gives the state built up so far:
  // after Lost, focus and tracking are still true, and Acquired brings back presence alone. The
  // two audio events move nothing.
  const Case cases[] = {
      {HeadsetEvent::Lost, false, true, true},
      {HeadsetEvent::VRFocusLost, false, false, true},
      {HeadsetEvent::TrackingLost, false, false, false},
      {HeadsetEvent::AudioOutputChanged, false, false, false},
      {HeadsetEvent::AudioInputChanged, false, false, false},
      {HeadsetEvent::Acquired, true, false, false},
      {HeadsetEvent::VRFocusAcquired, true, true, false},
      {HeadsetEvent::TrackingAcquired, true, true, true},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison below also proves that no second event was raised
    // along with this one.
    heard.clear();
    HeadsetEvents::Raise(c.event);
    EXPECT_EQ(heard, std::vector<std::string>{HeadsetEvents::Name(c.event)});
    EXPECT_EQ(HeadsetEvents::IsPresent(), c.present) << HeadsetEvents::Name(c.event);
    EXPECT_EQ(HeadsetEvents::HasVRFocus(), c.focus) << HeadsetEvents::Name(c.event);
    EXPECT_EQ(HeadsetEvents::IsTracked(), c.tracked) << HeadsetEvents::Name(c.event);
  }
  heard.clear();
  // Count is the number of events, not an event. Raising it must reach no listener.
  HeadsetEvents::Raise(HeadsetEvent::Count);
  EXPECT_TRUE(heard.empty());
}

TEST_F(HeadsetEventsTest, APolledSessionStateRaisesOnlyWhenItChanges) {
  // All three states start out true, so the leading true values raise nothing. Here the first
  // false raises the loss, its repeats are silent, and the last true raises the return.
  ListenToAll();
  // A feeder reporting the same state every frame, then a change, then the same again.
  for (bool focused : {true, true, false, false, false, true}) HeadsetEvents::SetVRFocus(focused);
  for (bool present : {true, false, false, true}) HeadsetEvents::SetPresent(present);
  // Starts with the change itself: the first false differs from the initial true and raises, the
  // second does not.
  for (bool tracked : {false, false, true}) HeadsetEvents::SetTracked(tracked);
  EXPECT_EQ(heard, (std::vector<std::string>{"vr-focus-lost", "vr-focus-acquired", "lost", "acquired",
                                             "tracking-lost", "tracking-acquired"}));
}

TEST_F(HeadsetEventsTest, AListenerTiedToAnObjectGoesWithIt) {
  int calls = 0;
  engine::GameObject* owner = engine::GameObject::Create("Listener");
  // AddTo ties the listener's life to the object, so nobody has to remove it by hand.
  HeadsetEvents::On(HeadsetEvent::TrackingLost, [&calls] { ++calls; }).AddTo(*owner);
  HeadsetEvents::Raise(HeadsetEvent::TrackingLost);
  engine::GameObject::Destroy(owner);
  // A frame runs after Destroy before the event is raised again. The count of 1 then comes from
  // the first raise alone.
  RunFrames(1);
  HeadsetEvents::Raise(HeadsetEvent::TrackingLost);
  EXPECT_EQ(calls, 1);
}

TEST_F(HeadsetEventsTest, TheWorldsResetForgetsListenersAndState) {
  int calls = 0;
  HeadsetEvents::On(HeadsetEvent::Acquired, [&calls] { ++calls; });
  // Lost makes the presence state false, so reading true after the reset proves that the state
  // went back to its default. The listener waits for Acquired, which has not been raised yet, so
  // any call would have to come after the reset.
  HeadsetEvents::Raise(HeadsetEvent::Lost);
  engine::Engine::Reset();
  EXPECT_TRUE(HeadsetEvents::IsPresent());
  HeadsetEvents::Raise(HeadsetEvent::Acquired);
  EXPECT_EQ(calls, 0);
}

TEST_F(HeadsetEventsTest, ATimelineRaisesHeadsetEventsAtTheirTimes) {
  ListenToAll();
  std::string error;
  // The lines are out of time order on purpose: the later event stands first, yet the one at 0.0
  // must be raised first.
  auto timeline = engine::InputTimeline::Parse("0.5 headset tracking-lost\n0.0 headset audio-output-changed\n",
                                               "hmd.txt", &error);
  ASSERT_TRUE(timeline) << error;
  timeline->Play();
  // A quarter second reaches the first event but not the one at 0.5 s; the next run brings the
  // total to 0.75 s.
  RunSeconds(0.25);
  EXPECT_EQ(heard, std::vector<std::string>{"audio-output-changed"});
  RunSeconds(0.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"audio-output-changed", "tracking-lost"}));
}

TEST_F(HeadsetEventsTest, TimelineHeadsetCommandsWriteBackAndUnknownOnesAreRefused) {
  std::string error;
  std::string text;
  // Every event gets a line at the same time, in enum order. After parsing, writing out and
  // parsing again, event i must still be value i, so lines with equal times have to keep their
  // order.
  for (int i = 0; i < static_cast<int>(HeadsetEvent::Count); ++i)
    text += "1 headset " + std::string(HeadsetEvents::Name(static_cast<HeadsetEvent>(i))) + "\n";
  auto timeline = engine::InputTimeline::Parse(text, "all.txt", &error);
  ASSERT_TRUE(timeline) << error;
  auto again = engine::InputTimeline::Parse(timeline->ToText(), "again.txt", &error);
  ASSERT_TRUE(again) << error;
  ASSERT_EQ(again->events().size(), static_cast<size_t>(HeadsetEvent::Count));
  for (size_t i = 0; i < again->events().size(); ++i)
    EXPECT_EQ(again->events()[i].headset, static_cast<HeadsetEvent>(i));

  // An unknown event name, no name at all, and a word too many. The first reports the name; the
  // other two report the expected form of the line.
  const std::pair<const char*, const char*> refused[] = {
      {"1.0 headset exploded\n", "unknown headset event 'exploded'"},
      {"1.0 headset\n", "expected \"<time> headset"},
      {"1.0 headset lost now\n", "expected \"<time> headset"},
  };
  for (const auto& [line, why] : refused) {
    // The last two lines expect the same message, so text left from one could pass for the other.
    error.clear();
    EXPECT_FALSE(engine::InputTimeline::Parse(line, "bad.txt", &error)) << line;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
}

}  // namespace
