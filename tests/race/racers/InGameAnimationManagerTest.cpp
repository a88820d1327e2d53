/*
 * Checks how animation and emotion requests for the racers' partners end up as flags and triggers
 * on their animators. Each request names a partner by index, and the manager passes it to the
 * animator set up for that index in Init, which also chooses between race and hunt. Emotions take
 * one more step: a situation is first turned into the emotion configured for it, then into a flag.
 * Stowing the wand after a cast depends on time, so that test also steps the manager frame by
 * frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "race/racers/InGameAnimationManager.h"
#include "race/racers/SingleRacePartner.h"
#include "support/EngineFixture.h"

using namespace engine;
using Anim = InGameAnimationManager::ANIM_TYPE;
using Emo = InGameAnimationManager::EMO_TYPE;
using Situation = InGameAnimationManager::EMO_SITUATION;

namespace {

// Four partners, each with its own animator; animators[i] belongs to partnerArray[i], so a test
// can address a partner by index and read the result under the same index. Init is left to the
// tests because its hunt argument decides which partners react.
class InGameAnimationManagerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    manager = GameObject::Create(InGameAnimationManager::kObjectName)->AddComponent<InGameAnimationManager>();
    for (int i = 0; i < 4; ++i) {
      GameObject* go = GameObject::Create("PF_SingleRacePartner" + std::to_string(i));
      auto* partner = go->AddComponent<SingleRacePartner>();
      animators[i] = go->AddComponent<Animator>();
      partner->animator = animators[i];
      manager->partnerArray.push_back(partner);
    }
  }

  // Frames of the race: the manager is stepped as the race scene would.
  void RaceFrames(int n) {
    // The manager is not driven by the engine's frame here, so the engine advances first and the
    // manager's update follows by hand, once per frame.
    for (int i = 0; i < n; ++i) {
      RunFrames(1);
      manager->RaceSceneUpdate();
    }
  }

  InGameAnimationManager* manager = nullptr;
  Animator* animators[4] = {};
};

TEST_F(InGameAnimationManagerTest, ACastStowsTheWandJustOverOneSecondLaterInARaceOnly) {
  for (bool hunt : {false, true}) {
    SCOPED_TRACE(hunt ? "hunt" : "race");
    // A hunt sets up index 0 alone, so a request for partner 2 would be ignored there.
    const int partner = hunt ? 0 : 2;
    manager->Init(hunt);
    manager->PartnerAnimate(partner, Anim::HOLD_WAND);
    manager->PartnerAnimate(partner, Anim::USE_MAGIC);
    EXPECT_TRUE(animators[partner]->GetBool("shoot"));
    RaceFrames(70);  // just under 1 s: the cast still shows
    EXPECT_TRUE(animators[partner]->GetBool("isHoldingWand"));
    RaceFrames(4);
    // After 74 frames, just over a second, the race has stowed the wand (false) while the hunt
    // still holds it (true).
    EXPECT_EQ(animators[partner]->GetBool("isHoldingWand"), hunt);
  }
}

TEST_F(InGameAnimationManagerTest, GesturesSetTheirFlagsOnThatPartnerOnly) {
  manager->Init(false);
  struct Case {
    Anim type;
    const char* flag;
    bool trigger;
  };
  for (const Case& c : {Case{Anim::SPEED_UP, "speedUp", false}, Case{Anim::CHEER_R, "cheerRight", false},
                        Case{Anim::CHEER_L, "cheerLeft", false}, Case{Anim::LOOK_BACK_R, "triggerLookBackRight", true},
                        Case{Anim::LOOK_BACK_L, "triggerLookBackLeft", true}}) {
    SCOPED_TRACE(c.flag);
    manager->PartnerAnimate(3, c.type);
    // Look-backs are triggers and the other gestures are bools, so each case says which query to
    // use.
    EXPECT_TRUE(c.trigger ? animators[3]->IsTriggerSet(c.flag) : animators[3]->GetBool(c.flag));
    EXPECT_FALSE(animators[1]->GetBool(c.flag) || animators[1]->IsTriggerSet(c.flag));
  }
  manager->PartnerAnimate(3, Anim::STORE_WAND);
  EXPECT_FALSE(animators[3]->GetBool("isHoldingWand"));
}

TEST_F(InGameAnimationManagerTest, RacersKnowOnlyTheLookBacks) {
  manager->Init(false);
  manager->CPUAnimate(1, Anim::CHEER_L);
  manager->CPUAnimate(1, Anim::SPEED_UP);
  // Asks whether the parameter exists at all, which is stricter than reading it as false.
  EXPECT_FALSE(animators[1]->HasParameter("cheerLeft"));
  EXPECT_FALSE(animators[1]->HasParameter("speedUp"));
  manager->CPUAnimate(1, Anim::LOOK_BACK_R);
  EXPECT_EQ(animators[1]->TriggerCount("triggerLookBackRight"), 1);
}

TEST_F(InGameAnimationManagerTest, IndexesOutsideTheSetUpAnimatorsAreIgnored) {
  // Index 1 has a partner but no animator set up in a hunt, while -1 and 4 lie outside the four
  // partners; all must be harmless.
  manager->Init(true);  // a hunt animates the player's partner only
  manager->PartnerAnimate(1, Anim::SPEED_UP);
  manager->PartnerAnimate(-1, Anim::SPEED_UP);
  manager->PartnerAnimate(4, Anim::SPEED_UP);
  manager->PartnerEmotion(2, Situation::BUFF);
  for (Animator* a : animators) EXPECT_FALSE(a->GetBool("speedUp"));
  EXPECT_FALSE(animators[2]->GetBool("emo_Surprise"));
}

TEST_F(InGameAnimationManagerTest, EachSituationShowsItsEmotionAndAnUnsetOneShowsSurprise) {
  manager->buff = Emo::GUTS;
  manager->deBuff = Emo::FRASTRATIONG;
  manager->rankUp = Emo::REJOICE;
  manager->rankDown = Emo::DISAPPOINTED;
  manager->useMagic = Emo::CHEER;
  // An emotion of NONE still shows something: it falls back to surprise.
  manager->lastRap = Emo::NONE;
  manager->Init(false);
  struct Case {
    Situation situation;
    const char* flag;
  };
  int partner = 0;
  for (const Case& c : {Case{Situation::BUFF, "emo_Guts"}, Case{Situation::DEBUFF, "emo_Frastrating"},
                        Case{Situation::RANK_UP, "emo_Rejoice"}, Case{Situation::RANK_DOWN, "emo_Disappointed"},
                        Case{Situation::USEMAGIC, "cheerLeft"}, Case{Situation::LASTRAP, "emo_Surprise"}}) {
    SCOPED_TRACE(c.flag);
    // Six cases share four animators, so the fifth and sixth reuse partners 0 and 1. Every case
    // expects a different flag, so one left up by an earlier case cannot satisfy a later one.
    Animator* a = animators[partner % 4];
    manager->PartnerEmotion(partner % 4, c.situation);
    EXPECT_TRUE(a->GetBool(c.flag));
    ++partner;
  }
}

TEST_F(InGameAnimationManagerTest, TheSpeedUpEmotionUsesTheSpeedUpFlag) {
  manager->buff = Emo::SPEEDUP;
  manager->Init(false);
  manager->PartnerEmotion(1, Situation::BUFF);
  EXPECT_TRUE(animators[1]->GetBool("speedUp"));
}

// Unlike a known situation whose emotion is NONE, the situation NONE gets no surprise as a
// fallback, just the log entry.
TEST_F(InGameAnimationManagerTest, ASituationWithoutAnEmotionLogsTheErrorAndSetsNothing) {
  manager->Init(false);
  manager->PartnerEmotion(0, Situation::NONE);
  EXPECT_TRUE(log.Contains("IngameAnimationManagerで例外発生  NONE"));
  EXPECT_FALSE(animators[0]->GetBool("emo_Surprise"));
}

TEST_F(InGameAnimationManagerTest, TheFlightMagicReachesItThroughPartnerAnimator) {
  manager->Init(false);
  // Calls go through the base type, which takes the animation as a plain number; the second call,
  // with 99, must leave the speedUp flag standing.
  PartnerAnimator* seam = manager;
  seam->PartnerAnimate(2, PartnerAnimator::SPEED_UP);
  seam->PartnerAnimate(2, 99);
  EXPECT_TRUE(animators[2]->GetBool("speedUp"));
}

}  // namespace
