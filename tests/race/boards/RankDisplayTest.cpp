// The rank display: the placing's picture, its pulse and the rank-up particles.
#include <gtest/gtest.h>

#include <string>
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "race/boards/SingleRaceRankDisplaySecondVer.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Feeds placings to the display and samples the number's scale twice, near the peak of the pulse
// and after it has settled. The cases share one display, so each starts from the state the last
// one left. The flag given to UpdateRank, not a comparison of placings, picks the pulse and the
// burst.
class RankDisplayTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* go = GameObject::Create("PF_SingleRaceRankDisplaySecondVer");
    display = go->AddComponent<SingleRaceRankDisplaySecondVer>();
    auto* num = GameObject::Create("RankNum", go->transform());
    num->AddComponent<engine::SpriteRenderer>();
    display->rankNum = num->AddComponent<SingleRaceRankDisplaySecondVerRankNum>();
    // Each picture is named after its placing, so the name shows how placings are clamped: 0 shows
    // "1" and 7 shows "4".
    for (int i = 1; i <= 4; ++i) display->rankNum->spriteArray.push_back(std::make_shared<engine::Sprite>(std::to_string(i)));
    particles = GameObject::Create("PT_RankUp", go->transform())->AddComponent<engine::ParticleSystem>();
    display->Init();
  }
  engine::Vector3 Scale() const { return display->rankNum->transform()->localScale(); }
  SingleRaceRankDisplaySecondVer* display = nullptr;
  engine::ParticleSystem* particles = nullptr;
};

TEST_F(RankDisplayTest, PulsesToItsPeakThenSettlesAndBurstsOnlyOnARankUp) {
  const struct {
    int rank;
    bool up;
    const char* picture;
    float peak;
    bool burst;
  } cases[] = {{1, true, "1", 1.0f, true}, {3, false, "3", 0.6f, false}, {0, false, "1", 0.6f, false},
               {7, true, "4", 1.0f, true}};
  for (const auto& c : cases) {
    // Without this, the burst of the first case could still be playing when the second expects
    // none.
    particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    display->UpdateRank(c.rank, c.up);
    EXPECT_EQ(display->rankNum->spriteRenderer->sprite->name, c.picture) << c.rank;
    EXPECT_EQ(particles->isPlaying(), c.burst) << c.rank;
    RunSeconds(0.15);
    // A rank-up swells to 1.0 and any other change shrinks to 0.6; both then settle at 0.8.
    EXPECT_NEAR(Scale().x, c.peak, 0.03f) << c.rank;
    EXPECT_NEAR(Scale().y, c.peak, 0.03f) << c.rank;
    RunSeconds(0.3);
    EXPECT_NEAR(Scale().x, 0.8f, 1e-3f) << c.rank;
    EXPECT_EQ(Scale().z, 0.0f);
  }
}

}  // namespace
