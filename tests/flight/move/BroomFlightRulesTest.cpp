#include "flight/move/BroomFlightRules.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Quaternion;
using engine::Vector3;
using R = BroomFlightRules;

namespace {
constexpr float kDt = 1.0f / 72.0f;
}

TEST(BroomFlightRules, Fold180KeepsAnglesAroundZero) {
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {90, 90}, {180, 180}, {180.5f, -179.5f}, {270, -90}, {359, -1}, {-190, 170}, {540, 180}};
  for (auto c : cases) EXPECT_FLOAT_EQ(R::Fold180(c.in), c.out) << c.in;
}

TEST(BroomFlightRules, TimeFactorReachesOneAfterTSecondsOfAcceleration) {
  const float T = 4.0f;
  float counter = 0, coef = 0;
  int steps = 0;
  // The factor of a step is the counter before the step's growth, so after n steps it shows
  // (n - 1) frames of acceleration.
  while (coef < 1.0f && steps < 10000) {
    R::TimeFactorStep(T, kDt, counter, coef);
    ++steps;
  }
  EXPECT_EQ(coef, 1.0f);
  EXPECT_NEAR((steps - 1) * kDt, T, 2 * kDt);
  // Held at T from then on.
  for (int i = 0; i < 10; ++i) R::TimeFactorStep(T, kDt, counter, coef);
  EXPECT_EQ(coef, 1.0f);
  EXPECT_NEAR(counter, T + kDt, 1e-5f);

  // Halfway after 2 s.
  counter = 0;
  coef = 0;
  for (int i = 0; i < 145; ++i) R::TimeFactorStep(T, kDt, counter, coef);
  EXPECT_NEAR(coef, 0.5f, 0.01f);
}

TEST(BroomFlightRules, TimeFactorNegativeCounterKeepsTheFactor) {
  float counter = -0.5f, coef = 0.7f;
  R::TimeFactorStep(4.0f, kDt, counter, coef);
  EXPECT_FLOAT_EQ(coef, 0.7f);
  EXPECT_FLOAT_EQ(counter, kDt);
}

TEST(BroomFlightRules, TimeFactorWithBrokenCoefficientIsFullSpeedNotNaN) {
  float counter = 1.0f, coef = 0.0f;
  R::TimeFactorStep(0.0f, kDt, counter, coef);
  EXPECT_EQ(coef, 1.0f);
  EXPECT_FALSE(std::isnan(counter));
}

TEST(BroomFlightRules, DistanceFactor) {
  struct Case {
    float sqr, out;
  } cases[] = {{0, 1}, {11.5f, 0.5f}, {23, 0}, {46, -1}};
  for (auto c : cases) EXPECT_FLOAT_EQ(R::DistanceFactor(c.sqr, 23.0f), c.out) << c.sqr;
  EXPECT_EQ(R::DistanceFactor(1.0f, 0.0f), 0.0f);
}

TEST(BroomFlightRules, CourseOutCapHoldsFactorAndCounter) {
  float counter = 3.0f, coef = 0.75f;
  R::CourseOutCap(true, 0.3f, 4.0f, counter, coef);
  EXPECT_FLOAT_EQ(coef, 0.3f);
  EXPECT_FLOAT_EQ(counter, 1.2f);
  // Below the cap, or not slowed: unchanged.
  counter = 0.4f;
  coef = 0.1f;
  R::CourseOutCap(true, 0.3f, 4.0f, counter, coef);
  EXPECT_FLOAT_EQ(coef, 0.1f);
  coef = 0.9f;
  R::CourseOutCap(false, 0.3f, 4.0f, counter, coef);
  EXPECT_FLOAT_EQ(coef, 0.9f);
}

TEST(BroomFlightRules, SpeedBookkeeping) {
  EXPECT_FLOAT_EQ(R::CounterForSpeed(4.0f, 20.0f, 40.0f), 2.0f);
  EXPECT_EQ(R::CounterForSpeed(4.0f, 20.0f, 0.0f), 0.0f);
  EXPECT_TRUE(R::SpeedDropped(9.98f, 10.0f));
  EXPECT_FALSE(R::SpeedDropped(9.995f, 10.0f));
  EXPECT_FALSE(R::SpeedDropped(12.0f, 10.0f));
  EXPECT_NEAR(R::SpeedPerHour(0.5f, kDt, 0), 0.5f * 72 * 3.6f, 1e-3f);
  EXPECT_EQ(R::SpeedPerHour(0.5f, 0.0f, 77.0f), 77.0f);
}

TEST(BroomFlightRules, VibrationStrengthAtFullSpeedIs102) {
  EXPECT_EQ(R::VibrationStrength(1.0f), 102);
  EXPECT_EQ(R::VibrationStrength(0.5f), 51);
  EXPECT_EQ(R::VibrationStrength(0.0f), 0);
}

namespace {
R::RollSettings Settings(BroomRollMode mode) {
  R::RollSettings s;
  s.mode = mode;
  s.defaultYawCoef = 2.0f;
  s.controllerRotationY = {5, 40};
  s.controllerRotationZ = {5, 40};
  s.controllerPosition = {0.05f, 0.25f};
  s.controllerRotationZAndHeadRotationZ = {3, 40};
  s.headPosition = {0.05f, 0.2f};
  s.controllerPositionAndHeadRotationZ = {0.05f, 0.25f};
  s.headRotationZ = {4, 20};
  s.controllerRollCoef = 0.5f;
  s.headRollCoef = 0.5f;
  return s;
}
}  // namespace

TEST(BroomFlightRules, RollModes) {
  using M = BroomRollMode;
  struct Case {
    M mode;
    R::RollInput in;
    bool turning;
    float yaw;
  } cases[] = {
      // 0: the broom's local yaw.
      {M::ControllerRotation_Y, {.broomLocalYaw = 20}, true, 2.0f * 20 / 40},
      {M::ControllerRotation_Y, {.broomLocalYaw = -4}, false, 0},
      // 1: the hand's roll, mirrored.
      {M::ControllerRotation_Z, {.handZ = 20}, true, -(2.0f * 20 / 40)},
      {M::ControllerRotation_Z, {.handZ = -5}, false, 0},
      // 2: the dummy hand's sideways offset.
      {M::ControllerPosition, {.dummyHandX = -0.1f}, true, 2.0f * -0.1f / 0.25f},
      // 3: at least 5 degrees whatever the dead zone.
      {M::ControllerRotation_Z_and_HeadRotation_Z, {.handZ = 4}, false, 0},
      {M::ControllerRotation_Z_and_HeadRotation_Z, {.handZ = 6}, true, -(2.0f * 6 / 40)},
      // 4: the head's sideways offset.
      {M::HeadPosition, {.headX = 0.1f}, true, 2.0f * 0.1f / 0.2f},
      // 5: hand offset with the head tilted the other way.
      {M::ControllerPositon_and_HeadRotation_Z, {.dummyHandX = 0.1f, .headZ = -6}, true, 2.0f * 0.1f / 0.25f},
      {M::ControllerPositon_and_HeadRotation_Z, {.dummyHandX = 0.1f, .headZ = 6}, false, 0},
      // 6: hand roll, mixed with the head when the head leans with it.
      {M::moreControllerRotation_Z_and_HeadRotation_Z, {.handZ = 20, .headZ = 0}, true, 2.0f * (-20.0f / 40)},
      {M::moreControllerRotation_Z_and_HeadRotation_Z,
       {.handZ = 20, .headZ = 10},
       true,
       2.0f * ((-20.0f / 40) * 0.5f - 0.5f * 10 / 20)},
      {M::moreControllerRotation_Z_and_HeadRotation_Z,
       {.handZ = -20, .headZ = -10},
       true,
       2.0f * ((20.0f / 40) * 0.5f - 0.5f * -10 / 20)},
      // 7: hand offset clamped to full scale, mixed with the head.
      {M::moreControllerPositon_and_HeadRotation_Z,
       {.dummyHandX = 0.5f, .headZ = 10},
       true,
       2.0f * (1.0f * 0.5f - 0.5f * 10 / 20)},
  };
  for (const auto& c : cases) {
    R::RollResult r = R::Roll(Settings(c.mode), c.in);
    SCOPED_TRACE(engine::EnumName(c.mode));
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.turning, c.turning);
    EXPECT_NEAR(r.yaw, c.yaw, 1e-5f);
  }
  // Mode 7 reports the clamped input.
  EXPECT_FLOAT_EQ(R::Roll(Settings(M::moreControllerPositon_and_HeadRotation_Z), {.dummyHandX = 0.5f}).p, 0.25f);
}

TEST(BroomFlightRules, RollIndicator) {
  using M = BroomRollMode;
  R::RollResult right = R::Roll(Settings(M::ControllerRotation_Y), {.broomLocalYaw = 20});
  EXPECT_FLOAT_EQ(right.indicatorX, 0.25f);
  EXPECT_FLOAT_EQ(right.indicatorColor.r, 0.5f);
  R::RollResult mirrored = R::Roll(Settings(M::ControllerRotation_Z), {.handZ = -20});
  EXPECT_FLOAT_EQ(mirrored.indicatorX, 0.25f);
  EXPECT_FLOAT_EQ(mirrored.indicatorColor.b, 0.5f);
  R::RollResult idle = R::Roll(Settings(M::ControllerRotation_Z), {.handZ = 4});
  EXPECT_TRUE(idle.indicatorColor == engine::Color::white());
  EXPECT_FLOAT_EQ(idle.indicatorX, 4.0f / 40 * -0.5f);
  // Mode 6 mirrors while turning only.
  R::RollResult idle6 = R::Roll(Settings(M::moreControllerRotation_Z_and_HeadRotation_Z), {.handZ = 4});
  EXPECT_FLOAT_EQ(idle6.indicatorX, 4.0f / 40 * 0.5f);
  R::RollResult unknown = R::Roll(Settings(static_cast<M>(12)), {.broomLocalYaw = 30});
  EXPECT_FALSE(unknown.known);
  EXPECT_FALSE(unknown.turning);
}

TEST(BroomFlightRules, TurnClassificationBands) {
  const Vector3 v{0, 0, 10};
  struct Case {
    float yawDeg;
    BroomMovingStateHorizontal state;
    float level;
  } cases[] = {
      {0, BroomMovingStateHorizontal::STRAIGHT, 0},
      {4.9f, BroomMovingStateHorizontal::STRAIGHT, 4.9f / 50},
      {-5.0f, BroomMovingStateHorizontal::STRAIGHT, -0.1f},
      {6, BroomMovingStateHorizontal::TURNING_RIGHT, 6.0f / 50},
      {-30, BroomMovingStateHorizontal::TURNING_LEFT, -0.6f},
      {80, BroomMovingStateHorizontal::TURNING_RIGHT, 1.0f},
  };
  for (auto c : cases) {
    Vector3 m = Quaternion::Euler(0, c.yawDeg, 0) * Vector3{0, 0, 8};
    R::TurnState t = R::ClassifyTurn(v, m, {});
    EXPECT_EQ(t.horizontal, c.state) << c.yawDeg;
    EXPECT_NEAR(t.leftAndRightRotationAnimationLevel, c.level, 1e-3f) << c.yawDeg;
    EXPECT_EQ(t.vertical, BroomMovingStateVartical::STRAIGHT);
  }
}

TEST(BroomFlightRules, TurnClassificationVerticalAndIdle) {
  // Target above the flight path: rising.
  R::TurnState up = R::ClassifyTurn({0, 0, 10}, {0, 3, 10}, {});
  EXPECT_EQ(up.vertical, BroomMovingStateVartical::RISING);
  EXPECT_LT(up.risingAndDescendingAnimationLevel, -0.5f);
  R::TurnState down = R::ClassifyTurn({0, 0, 10}, {0, -10, 10}, {});
  EXPECT_EQ(down.vertical, BroomMovingStateVartical::DESCENDING);
  EXPECT_FLOAT_EQ(down.risingAndDescendingAnimationLevel, 1.0f);
  // At rest with a target: angles of zero vectors count as 0.
  R::TurnState rest = R::ClassifyTurn({0, 0, 0}, {0, 0, 5}, {});
  EXPECT_EQ(rest.horizontal, BroomMovingStateHorizontal::STRAIGHT);
  EXPECT_EQ(rest.vertical, BroomMovingStateVartical::STRAIGHT);
  // No target: the states stay and the levels fade.
  R::TurnState prev;
  prev.horizontal = BroomMovingStateHorizontal::TURNING_LEFT;
  prev.leftAndRightRotationAnimationLevel = -0.5f;
  prev.risingAndDescendingAnimationLevel = 0.25f;
  R::TurnState idle = R::ClassifyTurn({0, 0, 10}, {}, prev);
  EXPECT_EQ(idle.horizontal, BroomMovingStateHorizontal::TURNING_LEFT);
  EXPECT_FLOAT_EQ(idle.leftAndRightRotationAnimationLevel, -0.4f);
  EXPECT_FLOAT_EQ(idle.risingAndDescendingAnimationLevel, 0.2f);
}

TEST(BroomFlightRules, WarpYawCorrection) {
  const float N = 30, L = 10;
  struct Case {
    float broomYaw, currentYaw, total;
    float correction, newYaw, newTotal;
  } cases[] = {
      // Close to the warped total: no correction beyond the broom's own yaw.
      {5, 90, 0, 5, 85, 85},
      // Between N/2 and N away: the limit by sign.
      {20, 90, 0, 10, 80, 80},
      {-20, 90, 0, -10, 100, 100},
      // More than N away, the total larger than the gap: the limit.
      {-10, 0, -50, -10, 10, -40},
      // More than N away otherwise: b moved towards zero by the limit.
      {40, 0, 0, 30, -30, -30},
      {-40, 0, 0, -30, 30, 30},
      // The total wraps once past 180.
      {5, 270, 0, 5, 265, -95},
      // The broom's yaw is read folded.
      {350, 90, 0, -10, 100, 100},
  };
  for (auto c : cases) {
    R::WarpYaw w = R::CorrectWarpYaw(c.broomYaw, c.currentYaw, c.total, N, L);
    SCOPED_TRACE(c.broomYaw);
    EXPECT_FLOAT_EQ(w.correction, c.correction);
    EXPECT_FLOAT_EQ(w.newLocalYaw, c.newYaw);
    EXPECT_FLOAT_EQ(w.totalWarpedAngle, c.newTotal);
  }
}
