/*
 * Checks playback by state name: an AnimationPlayer shares an object with an Animator, which
 * supplies the state lengths, and reports time as a fraction of that length. The tests start
 * states, let the engine run for a while, then read time, weight and whether a state still plays.
 */
#include "engine/animation/AnimationPlayer.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimationPlayerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* go = GameObject::Create("Content");
    animator = go->AddComponent<Animator>();
    animator->stateLengths = {{"Open", 0.5f}, {"Close", 1.0f}};
    player = go->AddComponent<AnimationPlayer>();
  }
  Animator* animator = nullptr;
  AnimationPlayer* player = nullptr;
};

TEST_F(AnimationPlayerTest, AStatePlaysToItsEndAndKeepsItsNormalisedTime) {
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->NormalizedTime("Open"), 0.0f);
  player->Play("Open");
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  RunSeconds(0.25);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->NormalizedTime("Open"), 0.5f, 0.02f);
  // 0.55 s in all, past the 0.5 s of Open: the state stops and its time is held at 1 instead of
  // running over.
  RunSeconds(0.3);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->NormalizedTime("Open"), 1.0f);

  player->Play("Close");
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(player->NormalizedTime("Open"), 1.0f) << "a stopped state keeps its time";
  EXPECT_FALSE(player->IsPlaying("Open"));
  EXPECT_TRUE(player->IsPlaying("Close"));
  player->Play("Close");
  EXPECT_FLOAT_EQ(player->NormalizedTime("Close"), 0.0f) << "playing again restarts";
}

TEST_F(AnimationPlayerTest, ACrossFadeBlendsBothStatesForItsTime) {
  player->Play("Close");
  RunSeconds(0.1);
  player->CrossFade("Open", 0.2f);
  EXPECT_EQ(player->CurrentState(), "Open");
  RunSeconds(0.1);
  EXPECT_TRUE(player->IsPlaying("Close"));
  // Half of the 0.2 s fade has passed, so each state weighs about 0.5.
  EXPECT_NEAR(player->Weight("Close"), 0.5f, 0.03f);
  EXPECT_NEAR(player->Weight("Open"), 0.5f, 0.03f);
  RunSeconds(0.15);
  // Close has run about 0.35 s of its 1 s, so it was the finished fade that stopped it and not its
  // own end.
  EXPECT_FALSE(player->IsPlaying("Close"));
  EXPECT_FLOAT_EQ(player->Weight("Open"), 1.0f);
}

TEST_F(AnimationPlayerTest, UnscaledPlayersRunThroughAPause) {
  AnimationPlayer* menu = GameObject::Create("Menu")->AddComponent<AnimationPlayer>();
  menu->unscaledTime = true;
  menu->Play("Anything");  // no animator: one second
  player->Play("Open");
  // Both players have started by now; the pause holds back the one on scaled time alone.
  Time::SetTimeScale(0);
  RunSeconds(0.5);
  EXPECT_NEAR(menu->NormalizedTime("Anything"), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(player->NormalizedTime("Open"), 0.0f);
  Time::SetTimeScale(1);
}

}  // namespace
