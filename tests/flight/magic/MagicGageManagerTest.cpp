/*
 * Steps a MagicGageManager through engine frames beside a fake ring list and a fake notice board,
 * and checks how the gauge fills, reacts to rings, announces that it is full and pays for casts.
 * MakeGauge sets the starting points before any frame runs; the tests then change points or push
 * ring results between frames of 1/72 second, so each expected value includes that frame's own
 * refill.
 */
#include "flight/magic/MagicGageManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Slider.h"
#include "support/EngineFixture.h"

namespace {

class FakeLeyRings : public engine::Component, public LeyRingResults {
 public:
  std::vector<int> rings;
  // Returns the live vector, so a pushed result is there at the next read; 0 is a passed ring, 1 a
  // missed one.
  const std::vector<int>& goThroughLeyRingList() const override { return rings; }
};

class FakeVoiceBoard : public engine::Component, public MagicGageNotice {
 public:
  std::vector<float> notices;  // game time of each notice
  void NoticeMagicGageFull(int character) override {
    EXPECT_EQ(character, 1);
    notices.push_back(engine::Time::time());
  }
};

class MagicGageManagerTest : public testing_support::EngineFixture {
 protected:
  // The gauge is handed only its points and slider; it has to find the ring list and the board
  // itself, so they are made first. With withRings false the rings pointer is not set and must not
  // be used.
  MagicGageManager* MakeGauge(bool withRings, float points) {
    if (withRings) rings = engine::GameObject::Create("LeyRingManager")->AddComponent<FakeLeyRings>();
    board = engine::GameObject::Create("VoiceUIManager")->AddComponent<FakeVoiceBoard>();
    auto* hud = engine::GameObject::Create("MagicGauge");
    auto* sliderObject = engine::GameObject::Create("Slider", hud->transform());
    slider = sliderObject->AddComponent<engine::Slider>();
    hudObject = hud;
    auto* player = engine::GameObject::Create("Player");
    auto* gauge = player->AddComponent<MagicGageManager>();
    gauge->magicPoint = points;
    gauge->mpSlider = slider;
    return gauge;
  }
  FakeLeyRings* rings = nullptr;
  FakeVoiceBoard* board = nullptr;
  engine::Slider* slider = nullptr;
  engine::GameObject* hudObject = nullptr;
};

}  // namespace

TEST_F(MagicGageManagerTest, FillsInSixtySecondsInARaceAndTwentyWithoutRings) {
  struct Case {
    bool rings;
    double seconds;
  } cases[] = {{true, 60.0}, {false, 20.0}};
  for (auto c : cases) {
    TearDown();
    SetUp();
    MagicGageManager* gauge = MakeGauge(c.rings, 0.0f);
    // The two checks bracket the fill time by half a second: 59.5 s at 2 points a second gives 119
    // with rings, and 19.5 s at 6 gives 117 without.
    RunSeconds(c.seconds - 0.5);
    EXPECT_LT(gauge->magicPoint, 120.0f) << c.seconds;
    RunSeconds(1.0);
    EXPECT_EQ(gauge->magicPoint, 120.0f) << c.seconds;
  }
}

TEST_F(MagicGageManagerTest, StartSetsTheSliderAndHidesIt) {
  MagicGageManager* gauge = MakeGauge(true, 30.0f);
  RunFrames(1);
  EXPECT_EQ(slider->maxValue, 120.0f);
  EXPECT_NEAR(slider->value(), gauge->magicPoint, 1e-4f);
  EXPECT_FALSE(hudObject->activeSelf());
  EXPECT_EQ(gauge->lastThroughLeyRingNo, -1);
  EXPECT_EQ(gauge->magicIncreaseRatio, 2.0f);
}

TEST_F(MagicGageManagerTest, RingsAddAndMissesTakeAwayOnlyTheNewestCounting) {
  MagicGageManager* gauge = MakeGauge(true, 10.0f);
  RunFrames(1);
  // Drops the first frame's refill so that the sums start at exactly 10; a miss then takes 20.
  gauge->magicPoint = 10.0f;
  rings->rings.push_back(1);  // missed
  RunFrames(1);
  EXPECT_NEAR(gauge->magicPoint, -10.0f + 2.0f / 72, 1e-4f);
  // Points are not clamped at 0: the gauge refills from there.
  RunFrames(71);
  EXPECT_NEAR(gauge->magicPoint, -8.0f, 1e-3f);
  // Two rings since the last frame: only the newest (passed) counts.
  gauge->magicPoint = 50.0f;
  rings->rings.push_back(1);
  rings->rings.push_back(0);
  RunFrames(1);
  EXPECT_NEAR(gauge->magicPoint, 55.0f + 2.0f / 72, 1e-4f);
  RunFrames(1);
  EXPECT_NEAR(gauge->magicPoint, 55.0f + 4.0f / 72, 1e-4f);
  // Three results give 3, the size of the list and not the index of its last entry.
  EXPECT_EQ(gauge->lastThroughLeyRingNo, 3);
}

TEST_F(MagicGageManagerTest, ARingNearTheTopOverfillsForOneFrame) {
  MagicGageManager* gauge = MakeGauge(true, 118.0f);
  RunFrames(1);
  gauge->magicPoint = 118.0f;
  rings->rings.push_back(0);
  RunFrames(1);
  // 118 + 5 stays above the maximum of 120 until the next frame cuts it; the tolerance covers the
  // refill of about 0.03.
  EXPECT_NEAR(gauge->magicPoint, 123.0f, 0.05f);
  RunFrames(1);
  EXPECT_EQ(gauge->magicPoint, 120.0f);
}

TEST_F(MagicGageManagerTest, FullGaugeIsAnnouncedAtOnceAndEveryTwentySeconds) {
  MagicGageManager* gauge = MakeGauge(true, 120.0f);
  RunFrames(1);
  ASSERT_EQ(board->notices.size(), 1u);
  RunSeconds(45.0);
  // The first notice and those near 20 and 40 seconds.
  ASSERT_EQ(board->notices.size(), 3u);
  EXPECT_NEAR(board->notices[1] - board->notices[0], 20.0f, 0.05f);
  EXPECT_NEAR(board->notices[2] - board->notices[1], 20.0f, 0.05f);
  // Spending restarts the timer.
  ASSERT_TRUE(gauge->castUltimateCheck());
  RunFrames(1);
  EXPECT_EQ(gauge->specialNoticeTimer, 0.0f);
}

TEST_F(MagicGageManagerTest, CastsPayTheirCostOrLeaveThePoints) {
  MagicGageManager* gauge = MakeGauge(true, 0.0f);
  RunFrames(1);
  ASSERT_NE(gauge->bulletInfo, nullptr);
  ASSERT_NE(gauge->dashInfo, nullptr);
  ASSERT_NE(gauge->UltimateInfo, nullptr);
  const float cost = gauge->bulletInfo->magicCost;
  gauge->magicPoint = cost;
  EXPECT_TRUE(gauge->castBulletCheck());
  EXPECT_EQ(gauge->magicPoint, 0.0f);
  // Exactly the cost is enough and leaves 0; 0.01 less is refused and takes nothing.
  gauge->magicPoint = cost - 0.01f;
  EXPECT_FALSE(gauge->castBulletCheck());
  EXPECT_FLOAT_EQ(gauge->magicPoint, cost - 0.01f);
  gauge->magicPoint = gauge->dashInfo->magicCost + 1;
  EXPECT_TRUE(gauge->castDashCheck());
  EXPECT_FLOAT_EQ(gauge->magicPoint, 1.0f);
  EXPECT_FALSE(gauge->castUltimateCheck());
}

TEST_F(MagicGageManagerTest, AMissingSkillRowCannotBeCast) {
  MagicGageManager* gauge = MakeGauge(true, 120.0f);
  // Must be set before the first frame, which looks the row up.
  gauge->bulletInfoID = 77;
  RunFrames(1);
  EXPECT_TRUE(log.ContainsSubstring("no Buff row 77 for bulletInfo"));
  EXPECT_FALSE(gauge->castBulletCheck());
  EXPECT_EQ(gauge->magicPoint, 120.0f);
}
