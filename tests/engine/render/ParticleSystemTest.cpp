/*
 * Drives particle systems through frames of game time and checks their counts, play states and
 * particle values. Play starts emission, each frame ages live particles and adds new ones from the
 * rate and bursts, and a system that no longer emits stays playing until its last particle is
 * gone. Most tests start from MakeSystem, change settings, call Play or Emit, and then run frames.
 * The expected counts take 72 frames as about one second. Later tests cover loading settings from
 * documents, cloning, and the colour gradient.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  // A stopped system with a steady rate and long-lived particles.
  ParticleSystem* MakeSystem(const char* name = "PS", Transform* parent = nullptr, float rate = 10) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    // A new system starts playing as its object is created, so it is stopped and emptied here to
    // let each test choose its settings before Play.
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->emission.rateOverTime = rate;
    // Five seconds outlasts most runs in these tests, so a count equals the number emitted unless
    // a test shortens the lifetime.
    ps->main.startLifetime = 5;
    return ps;
  }
};

TEST_F(ParticleSystemTest, PlayOnAwakeStartsTheSystemWhenItsObjectIsCreated) {
  auto* ps = GameObject::Create("PS")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, EmitsAtItsRateOnGameTime) {
  auto* ps = MakeSystem();
  ps->Play();
  RunFrames(72);
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  // One more second at 70 adds 70 to the first 10, giving 80; the early particles are only two
  // seconds old and still alive.
  ps->emission.rateOverTime = 70;
  RunFrames(72);
  EXPECT_NEAR(ps->particleCount(), 80, 2);

  Time::SetTimeScale(0);
  int before = ps->particleCount();
  RunFrames(72);
  EXPECT_EQ(ps->particleCount(), before);
}

TEST_F(ParticleSystemTest, UnscaledSystemsRunWhileTheGameIsPaused) {
  auto* ps = MakeSystem();
  ps->main.useUnscaledTime = true;
  ps->Play();
  Time::SetTimeScale(0);
  RunFrames(72);
  EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, StopEmittingLetsLiveParticlesFinishWhileStillPlaying) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 1;
  ps->Play();
  RunFrames(36);
  ASSERT_GT(ps->particleCount(), 0);
  // Plain Stop ends emission only. The particles already born keep the system playing until their
  // one-second lifetime runs out, which the 1.1 second run below covers.
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  int alive = ps->particleCount();
  RunFrames(1);
  EXPECT_LE(ps->particleCount(), alive);
  RunSeconds(1.1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnce) {
  auto* ps = MakeSystem();
  ps->Play();
  RunFrames(36);
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearDropsParticlesButKeepsEmitting) {
  auto* ps = MakeSystem();
  ps->Play();
  RunFrames(36);
  // Unlike a stop with clear, this leaves emission on, so an empty system that still emits does
  // not count as stopped.
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildrenOnlyWhenAsked) {
  auto* parent = MakeSystem("Parent");
  auto* child = MakeSystem("Child", parent->transform());
  GameObject* inactiveHolder = GameObject::Create("Off", parent->transform());
  auto* grandChild = MakeSystem("Grand", inactiveHolder->transform());
  // Switched off only after the grandchild is set up, so the child walk has to pass through an
  // inactive object to reach it.
  inactiveHolder->SetActive(false);

  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());

  // Without an argument Play includes children. The grandchild takes the playing state even though
  // its inactive parent keeps it from emitting.
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandChild->isPlaying());

  RunFrames(36);
  EXPECT_GT(child->particleCount(), 0);
  EXPECT_EQ(grandChild->particleCount(), 0) << "an inactive object does not simulate";

  parent->Stop(true);
  EXPECT_FALSE(child->isEmitting());
  // The stop left the child's particles alive. Clearing them removes the last thing that kept it
  // playing, so it is stopped at once, with no frame in between.
  parent->Clear(true);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, BurstsFireAsTheCycleClockPassesThem) {
  auto* ps = MakeSystem("PS", nullptr, 0);
  ps->main.duration = 1;
  // The rate is zero, so all particles come from the burst: none by 0.4 s, 30 by 0.6 s, and 30
  // more once the second one-second cycle passes 1.5 s.
  ps->emission.SetBursts({ParticleBurst{0.5f, 30, 1, 0.01f}});
  ps->Play();
  RunSeconds(0.4);
  EXPECT_EQ(ps->particleCount(), 0);
  RunSeconds(0.2);
  EXPECT_EQ(ps->particleCount(), 30);
  // The next cycle fires it again.
  RunSeconds(1.0);
  EXPECT_EQ(ps->particleCount(), 60);
}

TEST_F(ParticleSystemTest, RepeatedBurstsFireTheirCycleCount) {
  auto* ps = MakeSystem("PS", nullptr, 0);
  ps->main.duration = 2;
  ps->main.loop = false;
  // Five particles, three times, 0.1 s apart: bursts at 0, 0.1 and 0.2 s make 15. With looping off
  // and a two-second duration, no second round adds to that.
  ps->emission.SetBurst(0, ParticleBurst{0.0f, 5, 3, 0.1f});
  ps->Play();
  RunSeconds(1.0);
  EXPECT_EQ(ps->particleCount(), 15);
  EXPECT_EQ(ps->emission.GetBurst(0).count, 5);
  EXPECT_EQ(ps->emission.GetBurst(3).count, ParticleBurst{}.count) << "out of range reads the default burst";
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingAfterItsDuration) {
  auto* ps = MakeSystem();
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  // Emission ends at 0.5 s and the last particle dies by about 0.75 s, so the system is still
  // finishing at the first check and stopped by the second, at 1.1 s.
  ps->main.startLifetime = 0.25f;
  ps->Play();
  RunSeconds(0.6);
  EXPECT_FALSE(ps->isEmitting());
  RunSeconds(0.5);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheAliveCount) {
  auto* ps = MakeSystem("PS", nullptr, 1000);
  ps->main.maxParticles = 20;
  ps->Play();
  RunFrames(72);
  EXPECT_EQ(ps->particleCount(), 20);
  // The cap holds for direct calls too: at 20 alive, the five requested particles are dropped.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, EmitOnAStoppedSystemAgesThoseParticles) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 0.5f;
  // Emit puts a stopped system into playing without turning on its rate, so nothing replaces the
  // three particles and it stops when they die.
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  RunSeconds(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, PauseHoldsParticlesAndPlayResumes) {
  auto* ps = MakeSystem();
  ps->main.startLifetime = 0.5f;
  ps->Play();
  RunFrames(18);
  int n = ps->particleCount();
  ps->Pause();
  // Twice the particle lifetime, so an unchanged count shows that ageing is held as well as
  // emission.
  RunSeconds(1);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_EQ(ps->particleCount(), n);
  ps->Play();
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectStopsAndClears) {
  auto* ps = MakeSystem();
  ps->Play();
  RunFrames(36);
  ps->gameObject()->SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
}

// The frame's step goes over the playing systems only: each way into playing makes a system
// age and emit again on the next frames.
TEST_F(ParticleSystemTest, EveryWayBackIntoPlayingIsSteppedAgain) {
  struct Case {
    const char* name;
    // The set-ups capture nothing and so fit a plain function pointer; the fixture's RunFrames is
    // handed in as an argument instead.
    void (*setUp)(ParticleSystem* ps, std::function<void(int)> run);
  };
  const Case cases[] = {
      {"resumed after a pause",
       [](ParticleSystem* ps, std::function<void(int)> run) {
         ps->Play();
         run(18);
         ps->Pause();
         run(18);
         ps->Play();
       }},
      {"played while its object was inactive, then woken",
       [](ParticleSystem* ps, std::function<void(int)> run) {
         // With playOnAwake off, waking the object cannot start the system by itself, so emission
         // must come from the Play call made while inactive. Deactivating comes first because it
         // stops the system.
         ps->main.playOnAwake = false;
         ps->gameObject()->SetActive(false);
         ps->Play();
         run(18);
         ps->gameObject()->SetActive(true);
       }},
      {"played while disabled, then enabled",
       [](ParticleSystem* ps, std::function<void(int)> run) {
         ps->main.playOnAwake = false;
         ps->SetEnabled(false);
         ps->Play();
         run(18);
         ps->SetEnabled(true);
       }},
      {"played again after finishing",
       [](ParticleSystem* ps, std::function<void(int)> run) {
         // Short-lived particles let the system finish within the 36 frames; the longer lifetime
         // is then restored so the ones counted later stay alive.
         ps->main.startLifetime = 0.1f;
         ps->Emit(2);
         run(36);
         ps->main.startLifetime = 5;
         ps->Play();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = MakeSystem(c.name);
    c.setUp(ps, [this](int frames) { RunFrames(frames); });
    ASSERT_TRUE(ps->isEmitting());
    const int before = ps->particleCount();
    RunFrames(72);
    // Systems from earlier cases stay in the scene and keep running, so each case is also stepped
    // alongside them. One second at rate 10 adds about ten.
    EXPECT_NEAR(ps->particleCount(), before + 10, 1);
  }
}

TEST_F(ParticleSystemTest, StartValuesComeFromTheirCurvesAndColours) {
  auto* ps = MakeSystem("PS", nullptr, 0);
  ps->main.startSize = MinMaxCurve(1.0f, 2.0f);
  ps->main.startSpeed = 3.0f;
  Color a{1, 0.41f, 0.92f, 1}, b{0, 1, 0.97f, 1};
  ps->main.startColor = MinMaxGradient(a, b);
  ps->Emit(50);
  for (const Particle& p : ps->particles()) {
    EXPECT_GE(p.startSize, 1.0f);
    EXPECT_LE(p.startSize, 2.0f);
    EXPECT_FLOAT_EQ(p.startSpeed, 3.0f);
    EXPECT_GE(p.startColor.g, 0.41f - 1e-5f);
    EXPECT_LE(p.startColor.g, 1.0f + 1e-5f);
  }
  ps->main.startColor = Color{1, 0, 0, 1};
  // Removes the 50 earlier particles so that index 0 is the one born with the single colour.
  ps->Clear();
  ps->Emit(1);
  EXPECT_EQ(ps->particles()[0].startColor, (Color{1, 0, 0, 1}));
}

// Each frame every live particle loses exactly that frame's time, one subtraction in single
// precision, and the spent ones leave without changing the order of the rest (the render
// places each particle by its index and start values). Lifetimes drawn between two values
// make particles die out of birth order; the cap and a burst make the arrays fill and wrap.
TEST_F(ParticleSystemTest, AgeingIsOneExactStepPerFrameAndKeepsTheOrderOfBirth) {
  auto* ps = MakeSystem("PS", nullptr, 90);
  ps->main.startLifetime = MinMaxCurve(0.02f, 0.6f);
  ps->main.startSize = MinMaxCurve(0.5f, 1.5f);
  // Rate 90 times an average life of 0.31 s keeps about 28 alive, and a burst of 12 pushes that
  // past 37, so the cap is reached.
  ps->main.maxParticles = 37;
  ps->main.duration = 0.5f;
  ps->emission.SetBursts({ParticleBurst{0.25f, 12, 0, 0.3f}});
  ps->Play();
  auto same = [](const Particle& a, const Particle& b) {
    // Remaining lifetime is compared bit by bit, so a step split into parts or done in double
    // precision would show as a difference.
    return std::memcmp(&a.remainingLifetime, &b.remainingLifetime, sizeof(float)) == 0 &&
           a.startLifetime == b.startLifetime && a.startSize == b.startSize && a.startSpeed == b.startSpeed &&
           a.startColor == b.startColor;
  };
  const float scales[] = {1.0f, 0.37f, 2.5f, 1.0f, 0.0f, 1.3f};
  int capped = 0, outOfOrder = 0;
  for (int frame = 0; frame < 400; ++frame) {
    SCOPED_TRACE(frame);
    Time::SetTimeScale(scales[frame % std::size(scales)]);
    // A copy, because running the frame changes the live particles.
    const std::vector<Particle> before(ps->particles().begin(), ps->particles().end());
    RunFrames(1);
    const float dt = Time::deltaTime();
    std::vector<Particle> expected;
    bool orderBroken = false;
    for (Particle p : before) {
      p.remainingLifetime -= dt;
      // A spent particle found after a survivor means a younger one outlived... no, it means an
      // older one is still alive, which is the case that could disturb the order.
      if (p.remainingLifetime > 0) expected.push_back(p);
      else orderBroken |= !expected.empty();
    }
    outOfOrder += orderBroken ? 1 : 0;
    const ParticleView now = ps->particles();
    ASSERT_EQ(static_cast<int>(now.size()), ps->particleCount());
    ASSERT_GE(now.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_TRUE(same(now[i], expected[i])) << "particle " << i;
    // Whatever follows the survivors was born this frame, so newborns must come last and hold
    // their full lifetime.
    for (size_t i = expected.size(); i < now.size(); ++i)
      ASSERT_EQ(now[i].remainingLifetime, now[i].startLifetime) << "a newborn is not aged in its first frame";
    capped += ps->particleCount() == ps->main.maxParticles ? 1 : 0;
  }
  // These two counts prove that the run really met a full system and deaths out of order; without
  // them the loop could pass on easy frames alone.
  EXPECT_GT(capped, 0) << "the cap was never reached";
  EXPECT_GT(outOfOrder, 0) << "no particle died before an older one";
}

TEST_F(ParticleSystemTest, DesignersSettingsLoadFromTemplatesAndSurviveCloning) {
  Prefab prefab(Json::parse(R"({
    "name": "Sparkles",
    "components": [ { "type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 2,
      "startLifetime": {"min": 1, "max": 2}, "startColor": {"min": [1, 0.41, 0.92, 1], "max": [0, 1, 0.97, 1]},
      "rateOverTime": 40, "bursts": [ {"time": 0.5, "count": 12} ], "shapePosition": [0, 0, -3],
      "trailsEnabled": true, "trailWidthOverTrail": {"min": 0, "max": 0.2}, "orbitalY": 4,
      "rotationOverLifetimeZ": 90 } ]
  })"),
                "test");
  // A min and max pair loads as a two-value range and a bare number as a constant, for both curves
  // and colours where given.
  GameObject* go = Instantiate(prefab);
  auto* ps = go->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->main.loop);
  EXPECT_EQ(ps->main.startLifetime.mode, MinMaxCurve::Mode::TwoConstants);
  EXPECT_EQ(ps->main.startColor.mode, MinMaxGradient::Mode::TwoColors);
  EXPECT_FLOAT_EQ(ps->main.startColor.colorMin.g, 0.41f);
  EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant, 40);
  ASSERT_EQ(ps->emission.burstCount(), 1);
  EXPECT_EQ(ps->emission.GetBurst(0).count, 12);
  EXPECT_EQ(ps->shape.position, (Vector3{0, 0, -3}));
  EXPECT_TRUE(ps->trails.enabled);
  EXPECT_FLOAT_EQ(ps->trails.widthOverTrail.constantMax, 0.2f);
  EXPECT_FLOAT_EQ(ps->velocityOverLifetime.orbitalY.constant, 4);
  EXPECT_FLOAT_EQ(ps->rotationOverLifetime.z.constant, 90);

  // Cloned from the live object, not the template, so the loaded settings themselves have to be
  // copied.
  auto* clone = Instantiate(go)->GetComponent<ParticleSystem>();
  EXPECT_EQ(clone->main.startColor, ps->main.startColor);
  EXPECT_EQ(clone->emission.bursts, ps->emission.bursts);
}

TEST_F(ParticleSystemTest, ABrokenSettingKeepsTheDefaultAndIsLogged) {
  Prefab prefab(Json::parse(R"({ "name": "Bad", "components": [ { "type": "ParticleSystem",
      "startColor": "red", "rateOverTime": 5 } ] })"),
                "test");
  auto* ps = Instantiate(prefab)->GetComponent<ParticleSystem>();
  // Only the unreadable colour falls back to its default; the rate beside it still loads, and the
  // log names the setting at fault.
  EXPECT_EQ(ps->main.startColor, MinMaxGradient{});
  EXPECT_FLOAT_EQ(ps->emission.rateOverTime.constant, 5);
  EXPECT_TRUE(log.ContainsSubstring("startColor"));
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsBeyondThem) {
  // Colour and alpha blend on their own keys. At 0.5 the colour is halfway between 0.25 and 0.75,
  // and alpha halfway between 0 and 1, so red, blue and alpha are all 0.5.
  Gradient g({{Color{1, 0, 0, 1}, 0.25f}, {Color{0, 0, 1, 1}, 0.75f}}, {{1, 0}, {0, 1}});
  EXPECT_EQ(g.Evaluate(0), (Color{1, 0, 0, 1}));
  Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 0}));
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
}

}  // namespace
