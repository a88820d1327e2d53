// The cup fireworks: bursts strictly after their time, several in one frame, and the stop.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "race/opening/LumethCupFireFlower.h"
#include "support/EngineFixture.h"

namespace {

class FireFlowerTest : public testing_support::EngineFixture {
 protected:
  LumethCupFireFlower* Make(int count) {
    auto* f = engine::GameObject::Create("Fireworks")->AddComponent<LumethCupFireFlower>();
    for (int i = 0; i < count; ++i) {
      FireFlowerData d;
      auto* go = engine::GameObject::Create("Firework");
      d.fireFlowerObject = go;
      auto* ps = go->AddComponent<engine::ParticleSystem>();
      ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
      d.Init(ps, nullptr);
      f->fireFlowerArray.push_back(d);
    }
    return f;
  }
  static bool Playing(FireFlowerData& d) { return d.fireFlowerPS->isPlaying(); }
};

TEST_F(FireFlowerTest, BurstsOnlyStrictlyAfterTheirTimeAndSeveralInOneFrame) {
  LumethCupFireFlower* f = Make(3);
  f->fireFlowerArray[0].SetTime(0.5f);
  f->fireFlowerArray[1].SetTime(0.5f);
  f->fireFlowerArray[2].SetTime(2.0f);
  f->EnableFireFlower(10);
  for (auto& d : f->fireFlowerArray) d.fireFlowerPS->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  engine::Engine::Tick(0.5);  // the clock equals the time: no burst yet
  EXPECT_FALSE(Playing(f->fireFlowerArray[0]));
  engine::Engine::Tick(0.25);
  EXPECT_TRUE(Playing(f->fireFlowerArray[0]));
  EXPECT_TRUE(Playing(f->fireFlowerArray[1]));
  EXPECT_FALSE(Playing(f->fireFlowerArray[2]));
  for (int i : {0, 1}) {
    const float next = f->fireFlowerArray[i].nextDetonateTime;
    EXPECT_GE(next, 0.75f + f->minDetonateInterval);
    EXPECT_LE(next, 0.75f + f->maxDetonateInterval);
  }
}

TEST_F(FireFlowerTest, StopsAtItsStopTimeAndStopsAgainAtOnceWhenReEnabled) {
  LumethCupFireFlower* f = Make(1);
  f->fireFlowerArray[0].SetTime(100);
  f->EnableFireFlower(1.0f);
  engine::Engine::Tick(1.0);
  EXPECT_TRUE(f->isFireFlowerEnable);  // not past the stop time yet
  engine::Engine::Tick(0.1);
  EXPECT_FALSE(f->isFireFlowerEnable);
  const float clock = f->elapsedTime;
  engine::Engine::Tick(1.0);
  EXPECT_EQ(f->elapsedTime, clock);  // stopped: the clock stands
  // The clock is never reset, so the same stop time ends it on the next frame.
  f->EnableFireFlower(1.0f);
  engine::Engine::Tick(0.1);
  EXPECT_FALSE(f->isFireFlowerEnable);
}

}  // namespace
