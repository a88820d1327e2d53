/*
 * Drives the loading circle frame by frame and checks its z angle, which moves by -45 degrees per
 * step and therefore reads 315, then 270. Enabling the object sets the angle back to 0, and a step
 * falls due once the summed frame time exceeds 0.125 divided by the rate.
 */
#include <gtest/gtest.h>

#include "core/sceneflow/LoadingCircle.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LoadingCircleTest : public testing_support::EngineFixture {};

TEST_F(LoadingCircleTest, TurnsInEighthsAtItsRateAndRestartsWhenEnabled) {
  GameObject* go = GameObject::Create("LoadingCircle");
  // A tilt of 10 degrees makes the reset on enabling visible, since the angle must read 0
  // afterwards.
  go->transform()->SetLocalEulerAngles(Vector3(0, 0, 10));
  go->SetActive(false);
  auto* circle = go->AddComponent<LoadingCircle>();
  go->SetActive(true);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);
  // 0.125 / 1.7 s = 0.0735 s per step: the sum first exceeds it on the 6th frame at 72 Hz.
  RunFrames(5);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);
  RunFrames(1);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 315.0f, 1e-2f);
  // The time beyond the step is dropped, not carried over, so the next step again needs six full
  // frames.
  EXPECT_EQ(circle->elapsedTime(), 0.0f);
  RunFrames(6);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 270.0f, 1e-2f);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(LoadingCircleTest, HalfTheRateTakesTwiceAsLongPerStep) {
  GameObject* go = GameObject::Create("LoadingCircle");
  auto* circle = go->AddComponent<LoadingCircle>();
  circle->rotateCountPerSec = 0.85f;  // 0.147 s per step: exceeded on the 11th frame
  RunFrames(10);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f);
  RunFrames(1);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 315.0f, 1e-2f);
}

}  // namespace
