// The timeline player: signals once per pass, the three ends (none, hold, loop), activation
// and animation tracks, bindings by stream name, and scaled or unscaled time.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/timeline/PlayableDirector.h"
#include "support/EngineFixture.h"

namespace {

class PlayableDirectorTest : public testing_support::EngineFixture {
 protected:
  // A 4 s timeline with a signal at 2 s that counts its calls.
  engine::PlayableDirector* FourSeconds(engine::DirectorWrapMode wrap) {
    auto* go = engine::GameObject::Create("Timeline");
    auto* d = go->AddComponent<engine::PlayableDirector>();
    d->duration = 4.0f;
    d->extrapolationMode = wrap;
    // Track lists run in parallel: entry i of trackNames and of trackKinds describe the same
    // track. signalTimes and signalEvents pair up in the same way.
    d->trackNames = {"Signals"};
    d->trackKinds = {"Signal"};
    d->signalTimes = {2.0f};
    // The event list must have its entry before a listener can be added to index 0.
    d->signalEvents.resize(1);
    d->signalEvents[0].AddListener([this] { ++signals; });
    return d;
  }
  // All directors made by FourSeconds in one test add to this counter, so a test that makes
  // several in turn has to zero it between them.
  int signals = 0;
};

TEST_F(PlayableDirectorTest, ASignalFiresOncePerPassAndTheEndDecidesWhatFollows) {
  struct Case {
    engine::DirectorWrapMode wrap;
    double seconds;
    int signals;
    engine::PlayState state;
  };
  // All three pass the end at 4 s. None stops there and reports Paused; Hold stays Playing on the
  // last moment without firing again; Loop starts over, so in 10.5 s the signal comes at 2, 6 and
  // 10 s.
  for (const Case c : {Case{engine::DirectorWrapMode::None, 9.0, 1, engine::PlayState::Paused},
                       Case{engine::DirectorWrapMode::Hold, 9.0, 1, engine::PlayState::Playing},
                       Case{engine::DirectorWrapMode::Loop, 10.5, 3, engine::PlayState::Playing}}) {
    signals = 0;
    engine::PlayableDirector* d = FourSeconds(c.wrap);
    d->Play();
    // The two short runs bracket the signal: 1.9 s is just before it and 2.1 s just after. The
    // third run takes the total up to the case's seconds.
    RunSeconds(1.9);
    EXPECT_EQ(signals, 0);
    RunSeconds(0.2);
    EXPECT_EQ(signals, 1);
    RunSeconds(c.seconds - 2.1);
    EXPECT_EQ(signals, c.signals) << static_cast<int>(c.wrap);
    EXPECT_EQ(d->state(), c.state) << static_cast<int>(c.wrap);
    // A looping director left alive would go on counting into the shared counter during later
    // runs.
    engine::Object::Destroy(d->gameObject());
    RunFrames(1);
  }
}

TEST_F(PlayableDirectorTest, PausedItHoldsItsPlaceAndStopGoesBackToTheStart) {
  engine::PlayableDirector* d = FourSeconds(engine::DirectorWrapMode::None);
  d->Play();
  RunSeconds(1.0);
  d->Pause();
  RunSeconds(2.0);
  // The tolerance allows for time advancing in whole frames; the two paused seconds would be far
  // outside it.
  EXPECT_NEAR(d->time(), 1.0, 0.03);
  EXPECT_EQ(signals, 0);
  d->Resume();
  // Resuming at about 1.0 s and running 1.5 s more crosses the signal at 2 s. A restart from zero
  // would reach 1.5 s and fire nothing.
  RunSeconds(1.5);
  EXPECT_EQ(signals, 1);
  d->Stop();
  EXPECT_EQ(d->time(), 0.0);
  EXPECT_EQ(d->state(), engine::PlayState::Paused);
}

TEST_F(PlayableDirectorTest, OnScaledTimeAStoppedClockHoldsTheTimelineAndUnscaledItRunsOn) {
  engine::PlayableDirector* scaled = FourSeconds(engine::DirectorWrapMode::None);
  engine::PlayableDirector* unscaled = FourSeconds(engine::DirectorWrapMode::None);
  unscaled->timeUpdateMode = engine::DirectorUpdateMode::UnscaledGameTime;
  scaled->Play();
  unscaled->Play();
  // Both directors are already playing when the clock stops, so the update mode is the only
  // difference between them. The scale is global and is set back before the checks.
  engine::Time::SetTimeScale(0);
  RunSeconds(1.0);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(scaled->time(), 0.0);
  EXPECT_NEAR(unscaled->time(), 1.0, 0.03);
}

TEST_F(PlayableDirectorTest, OutputsAreBoundByStreamName) {
  auto* d = engine::GameObject::Create("Timeline")->AddComponent<engine::PlayableDirector>();
  d->duration = 2.0f;
  d->trackNames = {"3", "5", "Sparkles"};
  d->trackKinds = {"Animation", "Animation", "Activation"};
  const auto outputs = d->outputs();
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(outputs[1].streamName, "5");
  EXPECT_EQ(outputs[2].kind, "Activation");
  auto* chara = engine::GameObject::Create("Chara");
  EXPECT_TRUE(d->SetGenericBinding("3", chara));
  EXPECT_EQ(d->GetGenericBinding("3"), chara);
  // A track that exists but has no binding gives null. A name that no track has, such as 7 below,
  // makes SetGenericBinding return false.
  EXPECT_EQ(d->GetGenericBinding("5"), nullptr);
  EXPECT_FALSE(d->SetGenericBinding("7", chara));
}

TEST_F(PlayableDirectorTest, TracksShowTheirObjectAndPlayTheirStateWithinTheirClip) {
  auto* d = engine::GameObject::Create("Timeline")->AddComponent<engine::PlayableDirector>();
  d->duration = 3.0f;
  d->trackNames = {"Sparkles", "3"};
  d->trackKinds = {"Activation", "Animation"};
  // Clip lists follow the track order: the first track is on from 1 to 2 s, the second from 0.5 to
  // 3 s.
  d->clipStarts = {1.0f, 0.5f};
  d->clipEnds = {2.0f, 3.0f};
  d->clipStates = {"", "Wave"};
  auto* sparkles = engine::GameObject::Create("Sparkles");
  // The object starts hidden, so it can become active only through its track.
  sparkles->SetActive(false);
  auto* chara = engine::GameObject::Create("Chara");
  auto* animator = chara->AddComponent<engine::Animator>();
  d->SetGenericBinding("Sparkles", sparkles);
  // The binding is the object, not its Animator; the track has to find the component on it.
  d->SetGenericBinding("3", chara);
  d->Play();
  // The checks fall at 0.4 s, before both clips, at 1.2 s, inside both, and at 2.2 s, when the
  // activation clip has ended and its object is hidden again.
  RunSeconds(0.4);
  EXPECT_FALSE(sparkles->activeSelf());
  EXPECT_TRUE(animator->CurrentStateName().empty());
  RunSeconds(0.8);
  EXPECT_TRUE(sparkles->activeSelf());
  EXPECT_EQ(animator->CurrentStateName(), "Wave");
  RunSeconds(1.0);
  EXPECT_FALSE(sparkles->activeSelf());
}

}  // namespace
