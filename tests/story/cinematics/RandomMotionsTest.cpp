// Blinks and break motions draw from the shared generator on their interval, and the talking
// flag follows the character's own clip on its voice source.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "story/cinematics/BlinkController.h"
#include "story/cinematics/RandomBreakMotion.h"
#include "support/EngineFixture.h"

namespace {

class RandomMotionsTest : public testing_support::EngineFixture {};

TEST_F(RandomMotionsTest, ABlinkIsDrawnOncePerIntervalAndCertainAtProbabilityOne) {
  auto* go = engine::GameObject::Create("Chara");
  auto* a = go->AddComponent<engine::Animator>();
  auto* blink = go->AddComponent<BlinkController>();
  // One draw a second makes three in the 3.05 seconds below; the extra 0.05 keeps the third from
  // hanging on the rounding of frame times.
  blink->blinkInterval = 1.0f;
  struct Case {
    float probability;
    int blinks;
  };
  // Probabilities 1 and 0 decide each draw beforehand, so the expected counts hold whatever the
  // generator returns.
  for (const Case c : {Case{1.0f, 3}, Case{0.0f, 0}}) {
    blink->probability = c.probability;
    // The trigger count keeps growing over both cases, so each one compares with its own start.
    const int before = a->TriggerCount("Blink");
    RunSeconds(3.05);
    EXPECT_EQ(a->TriggerCount("Blink") - before, c.blinks) << c.probability;
  }
}

TEST_F(RandomMotionsTest, TheTalkingFlagFollowsTheCharactersOwnClip) {
  auto* go = engine::GameObject::Create("Chara");
  auto* a = go->AddComponent<engine::Animator>();
  auto* blink = go->AddComponent<BlinkController>();
  auto* voice = engine::GameObject::Create("Voice")->AddComponent<engine::AudioSource>();
  voice->SetClip(std::make_shared<engine::AudioClip>("VOD_A", 2.0f));
  voice->Play();
  // The controller takes the clip the source holds at this moment as the character's own, so the
  // clip has to be set first.
  blink->SetAudioSource(voice);
  RunSeconds(0.15);
  EXPECT_TRUE(a->GetBool("Talking"));
  // Another line takes the source: the flag drops at the next check.
  voice->SetClip(std::make_shared<engine::AudioClip>("VOD_B", 2.0f));
  voice->Play();
  RunSeconds(0.11);
  EXPECT_FALSE(a->GetBool("Talking"));
  // Its own clip ended.
  blink->SetAudioSource(voice);
  // Handing over the source again makes VOD_B the character's own clip, and the flag comes back.
  RunSeconds(0.11);
  EXPECT_TRUE(a->GetBool("Talking"));
  // With the waits before it, this goes past the clip's 2 seconds, so the voice has ended.
  RunSeconds(2.1);
  EXPECT_FALSE(a->GetBool("Talking"));
}

TEST_F(RandomMotionsTest, ABreakMotionDrawsOnlyWhileItsIdleStatePlays) {
  auto* go = engine::GameObject::Create("Chara");
  auto* a = go->AddComponent<engine::Animator>();
  auto* brk = go->AddComponent<RandomBreakMotion>();
  brk->states = {"Idle"};
  brk->interval = 1.0f;
  brk->probability = 1.0f;
  // Set by hand beforehand, so that its absence after Play shows that entering the state cleared
  // it.
  a->SetTrigger("RandomTrigger");
  a->Play("Idle");
  // Entering resets the trigger and the timer.
  EXPECT_FALSE(a->IsTriggerSet("RandomTrigger"));
  // 0.9 seconds is still short of the interval of 1; the 0.2 that follow bring it to 1.1, and the
  // draw is certain.
  RunSeconds(0.9);
  EXPECT_FALSE(a->IsTriggerSet("RandomTrigger"));
  RunSeconds(0.2);
  EXPECT_TRUE(a->IsTriggerSet("RandomTrigger"));
  const int count = a->TriggerCount("RandomTrigger");
  a->Play("Talk");
  // Long enough for two more draws, both certain at probability 1, if the timer still ran in
  // another state.
  RunSeconds(2.0);
  EXPECT_EQ(a->TriggerCount("RandomTrigger"), count);
}

TEST_F(RandomMotionsTest, EnteringReseedsTheSharedGeneratorByWholeSeconds) {
  auto* go = engine::GameObject::Create("Chara");
  auto* a = go->AddComponent<engine::Animator>();
  auto* brk = go->AddComponent<RandomBreakMotion>();
  brk->states = {"Idle"};
  // The two entries come at 2.3 and 2.8 seconds. Both cut down to 2, so they give the same seed
  // and the same first value.
  RunSeconds(2.3);
  a->Play("Idle");
  const float first = engine::Random::Value();
  RunSeconds(0.5);  // still within the same whole second
  a->Play("Idle");
  EXPECT_EQ(engine::Random::Value(), first);
}

}  // namespace
