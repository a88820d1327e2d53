// The tutorial's scripted flyer as shipped: nothing shows before its delay, then it grows in,
// flips with its sound, pitches up and flies off shrinking away, every step on unscaled time
// (a paused game still sees it); its anchor rides at the head until two seconds after the
// start and then drifts free with the path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/vcam/SmoothPath.h"
#include "race/opening/VelmaruneController.h"
#include "support/EngineFixture.h"

namespace {

class FlyerTest : public testing_support::EngineFixture, public testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const engine::Prefab* prefab = engine::Prefab::Load("templates/race/VelmaruneController");
    ASSERT_NE(prefab, nullptr);
    flyer = engine::Instantiate(*prefab)->GetComponent<VelmaruneController>();
    ASSERT_NE(flyer, nullptr);
    head = engine::GameObject::Create("Head")->transform();
    head->SetPosition({0, 1.5f, 0});
    flyer->cameraPos = head;
    ASSERT_NE(flyer->se.get(), nullptr);
    RunFrames(1);
  }
  // Runs to `seconds` after the flyer was told to play, moving the head by `headSpeed` a second.
  void RunTo(double seconds, engine::Vector3 headSpeed = {}) {
    while (elapsed + kFrame / 2 < seconds) {
      head->SetPosition(head->position() + headSpeed * static_cast<float>(kFrame));
      RunFrames(1);
      elapsed += kFrame;
    }
  }
  float BroomScale() const { return flyer->broomTransform->localScale().x; }
  int Triggers(const char* name) const { return flyer->animator->TriggerCount(name); }

  VelmaruneController* flyer = nullptr;
  engine::Transform* head = nullptr;
  double elapsed = 0;
};

TEST_P(FlyerTest, WaitsThenGrowsFlipsSoundsPitchesUpAndShrinksAwayOnUnscaledTime) {
  const float timeScale = GetParam();
  engine::Time::SetTimeScale(timeScale);
  flyer->DelayedPlay();
  const float play = flyer->delay;

  RunTo(play - 0.1);
  EXPECT_EQ(BroomScale(), 0.0f) << "shown before its delay";
  EXPECT_EQ(flyer->spContrller->position, 0.0f);
  EXPECT_EQ(Triggers("Flip"), 0);

  RunTo(play + VelmaruneController::kGrowSeconds + 0.1);
  EXPECT_NEAR(BroomScale(), flyer->sizeScale, 1e-3f) << "not grown in";
  if (timeScale > 0) {
    EXPECT_GT(flyer->spContrller->position, 0.0f) << "not flying its path";
  } else {
    EXPECT_EQ(flyer->spContrller->position, 0.0f) << "the path is flown on the game's own clock";
  }

  RunTo(play + flyer->flipStart + 0.05);
  EXPECT_EQ(Triggers("Flip"), 1);
  EXPECT_TRUE(flyer->se->isPlaying()) << "no sound with the flip";
  // The template names its clip: the whoosh of the race's dash, a sound the game ships.
  ASSERT_NE(flyer->se->clip(), nullptr);
  EXPECT_EQ(flyer->se->clip()->name(), "SE_1PRace_Dash");
  EXPECT_FALSE(flyer->se->clip()->file().empty());
  EXPECT_EQ(Triggers("FlyUp"), 0);

  RunTo(play + flyer->pitchUpStart + VelmaruneController::kPitchSeconds + 0.1);
  EXPECT_EQ(Triggers("FlyUp"), 1);
  EXPECT_LT(engine::Quaternion::Angle(flyer->broomTransform->localRotation(), engine::Quaternion::Euler(flyer->pitchRotate)),
            0.5f)
      << "not pitched up";

  RunTo(play + flyer->scaleOutstart + VelmaruneController::kShrinkSeconds + 0.1);
  EXPECT_NEAR(BroomScale(), 0.0f, 1e-4f) << "not shrunk away";
  engine::Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FlyerTest, testing::Values(1.0f, 0.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           return info.param > 0 ? std::string("Running") : std::string("Paused");
                         });

TEST_F(FlyerTest, TheAnchorRidesAtTheHeadUntilTwoSecondsAfterTheStartThenDriftsFree) {
  engine::Transform* anchor = flyer->charaPos.get();
  ASSERT_NE(anchor, nullptr);
  const engine::Vector3 walk{2.0f, 0.0f, 0.0f};
  flyer->DelayedPlay();
  const float play = flyer->delay;

  // Held at the head each frame, before the path carries (and turns) the flyer on by that
  // frame's flight.
  const float oneFrame = 1.0f;
  RunTo(play + 0.5, walk);
  EXPECT_LT(engine::Vector3::Distance(anchor->position(), head->position()), oneFrame) << "not started at the head";
  RunTo(play + flyer->easingStart - 0.05, walk);
  EXPECT_LT(engine::Vector3::Distance(anchor->position(), head->position()), oneFrame) << "left the head too early";

  // The hold fades over one second; after it the anchor goes with the path, not the head.
  RunTo(play + flyer->easingStart + VelmaruneController::kEaseOutSeconds + 0.05, walk);
  const engine::Vector3 freed = anchor->position();
  RunTo(play + flyer->easingStart + VelmaruneController::kEaseOutSeconds + 1.05, -walk * 10.0f);
  EXPECT_GT(engine::Vector3::Distance(anchor->position(), head->position()), 5.0f) << "still held at the head";
  EXPECT_GT(engine::Vector3::Distance(anchor->position(), freed), 10.0f) << "not carried along the path";
}

}  // namespace
