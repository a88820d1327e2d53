/*
 * Pure functions over numbers: nothing is kept between calls, so the caller owns the running
 * values and passes them back in on the next step. TimeFactorStep, CourseOutCap and
 * CounterForSpeed all work on one pair, a counter in seconds and the factor derived from it, and
 * must leave the two in agreement. Roll turns one input sample into a yaw for the step,
 * ClassifyTurn compares actual with wanted velocity, and CorrectWarpYaw returns both the new body
 * yaw and the total for the next warp.
 */
#include "flight/move/BroomFlightRules.h"

#include <cmath>

using engine::Color;
using engine::Mathf;
using engine::Vector3;

// fmod keeps the sign and leaves a value between -360 and 360, so one shift is enough: 270 becomes
// -90, -190 becomes 170, and -180 becomes 180.
float BroomFlightRules::Fold180(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The factor is taken before the counter grows, so it trails by one frame: with T = 4 and counter
// 1, a 0.02 s frame gives factor 0.25 and counter 1.02.
void BroomFlightRules::TimeFactorStep(float accelerationCoef, float deltaTime, float& counter, float& speedCoef) {
  if (!(accelerationCoef > 0.0f)) {
    counter = 0.0f;
    speedCoef = 1.0f;
    return;
  }
  if (counter > accelerationCoef) {
    counter = accelerationCoef;
    speedCoef = 1.0f;
  } else if (counter < 0.0f) {
    counter = 0.0f;
  } else {
    speedCoef = counter / accelerationCoef;
  }
  counter += deltaTime;
}

// The factor falls with the square of the distance: a hand at half the reach where it hits 0 still
// gives 0.75.
float BroomFlightRules::DistanceFactor(float sqrDistance, float defaultDistance) {
  if (!(defaultDistance > 0.0f)) return 0.0f;
  return 1.0f - sqrDistance / defaultDistance;
}

// Counter and factor are capped together, otherwise the next TIME step would work out the old,
// higher factor again. With T = 4 and cap 0.5 the counter becomes 2, and 2 / 4 is 0.5.
void BroomFlightRules::CourseOutCap(bool slowed, float cap, float accelerationCoef, float& counter, float& speedCoef) {
  if (slowed && speedCoef > cap) {
    speedCoef = cap;
    counter = accelerationCoef * cap;
  }
}

// Inverts speed = coefficient x counter / T: T = 4, speed 10 and coefficient 20 give 2 s.
float BroomFlightRules::CounterForSpeed(float accelerationCoef, float nowSpeed, float speedCoefficient) {
  if (!(speedCoefficient > 0.0f)) return 0.0f;
  return accelerationCoef * nowSpeed / speedCoefficient;
}

// Metres per second times 3.6: 0.2 m in 0.02 s is 10 m/s, hence 36 km/h.
float BroomFlightRules::SpeedPerHour(float distance, float deltaTime, float previous) {
  if (!(deltaTime > 0.0f)) return previous;
  return distance / deltaTime * 3600.0f / 1000.0f;
}

int BroomFlightRules::VibrationStrength(float speedCoef) {
  return static_cast<int>(speedCoef * 255.0f * broomVibrationScale);
}

namespace {

// Red for one side, blue for the other, with the input's share of full scale.
Color TurnColour(float share) {
  float intensity = std::fabs(share);
  return share >= 0.0f ? Color(intensity, 0.0f, 0.0f, 1.0f) : Color(0.0f, 0.0f, intensity, 1.0f);
}

// Keeps the sign and does not clamp, so an input past full scale gives a share beyond 1. A
// full-scale value of 0 yields no turn instead of a division by zero.
float SafeShare(float p, float max) { return max != 0.0f ? p / max : 0.0f; }

}  // namespace

// The switch picks the input, its range, the dead-zone test and a provisional yaw for the mode;
// the code after it clears that yaw inside the dead zone and fills in the indicator.
BroomFlightRules::RollResult BroomFlightRules::Roll(const RollSettings& s, const RollInput& in) {
  RollResult r;
  const float Y = s.defaultYawCoef;
  // Which side of the indicator the input moves it to: modes that read the hand's Z angle
  // mirror it.
  float indicatorSide = 0.5f;
  float deadZoneSide = 0.5f;
  switch (s.mode) {
    case BroomRollMode::ControllerRotation_Y:
      r.p = in.broomLocalYaw;
      r.range = s.controllerRotationY;
      r.turning = r.p > r.range.min || r.p < -r.range.min;
      r.yaw = Y * SafeShare(r.p, r.range.max);
      break;
    case BroomRollMode::ControllerRotation_Z:
      r.p = in.handZ;
      r.range = s.controllerRotationZ;
      r.turning = r.p < -r.range.min || r.p > r.range.min;
      // Hand Z modes negate the yaw: coefficient 2, angle 30 and full scale 60 give -1 degree.
      r.yaw = -(Y * SafeShare(r.p, r.range.max));
      indicatorSide = deadZoneSide = -0.5f;
      break;
    case BroomRollMode::ControllerPosition:
      r.p = in.dummyHandX;
      r.range = s.controllerPosition;
      r.turning = r.p > r.range.min || r.p < -r.range.min;
      r.yaw = Y * SafeShare(r.p, r.range.max);
      break;
    case BroomRollMode::ControllerRotation_Z_and_HeadRotation_Z:
      r.p = in.handZ;
      r.range = s.controllerRotationZAndHeadRotationZ;
      // The dead zone is at least 5 degrees wide on each side, even when the configured minimum is
      // smaller: with a minimum of 3, an angle of 4 does not turn.
      r.turning = (r.p < -5.0f && r.p < -r.range.min) || (r.p > 5.0f && r.p > r.range.min);
      r.yaw = -(Y * SafeShare(r.p, r.range.max));
      indicatorSide = deadZoneSide = -0.5f;
      break;
    case BroomRollMode::HeadPosition:
      r.p = in.headX;
      r.range = s.headPosition;
      r.turning = r.p > r.range.min || r.p < -r.range.min;
      r.yaw = Y * SafeShare(r.p, r.range.max);
      break;
    case BroomRollMode::ControllerPositon_and_HeadRotation_Z:
      r.p = in.dummyHandX;
      r.range = s.controllerPositionAndHeadRotationZ;
      // Hand offset and head tilt must agree, which here means opposite signs: with a minimum of
      // 0.1, x = 0.3 turns at head Z -10 but not at -3.
      r.turning = (r.p > r.range.min && in.headZ < -5.0f) || (r.p < -r.range.min && in.headZ > 5.0f);
      r.yaw = Y * SafeShare(r.p, r.range.max);
      break;
    case BroomRollMode::moreControllerRotation_Z_and_HeadRotation_Z: {
      r.p = in.handZ;
      r.range = s.controllerRotationZ;
      const Range& H = s.headRotationZ;
      r.turning = r.p > r.range.min || r.p < -r.range.min;
      float m = -SafeShare(r.p, r.range.max);
      // The head joins in only when tilted with the same sign as the hand; otherwise the hand's
      // share counts unweighted. Shares of 0.5 each, weighted 0.6 and 0.4, give -0.3 - 0.2 = -0.5.
      if ((r.p > r.range.min && in.headZ > 0.0f) || (r.p < -r.range.min && in.headZ < -H.min))
        m = m * s.controllerRollCoef - s.headRollCoef * SafeShare(in.headZ, H.max);
      r.yaw = Y * m;
      indicatorSide = -0.5f;  // the dead zone keeps the unmirrored side in this mode
      break;
    }
    case BroomRollMode::moreControllerPositon_and_HeadRotation_Z: {
      r.range = s.controllerPositionAndHeadRotationZ;
      r.p = Mathf::Clamp(in.dummyHandX, -r.range.max, r.range.max);
      const Range& H = s.headRotationZ;
      r.turning = r.p > r.range.min || r.p < -r.range.min;
      // The head's share counts whatever its sign, so a tilt against the hand's offset can weaken
      // or even reverse the turn.
      r.yaw = Y * (SafeShare(r.p, r.range.max) * s.controllerRollCoef - s.headRollCoef * SafeShare(in.headZ, H.max));
      break;
    }
    default:
      // An unknown mode only refreshes the indicator's colour.
      r.known = false;
      r.indicatorColor = Color::white();
      return r;
  }
  r.known = true;
  float share = SafeShare(r.p, r.range.max);
  if (r.turning) {
    r.indicatorColor = TurnColour(share);
    r.indicatorX = share * indicatorSide;
  } else {
    r.yaw = 0.0f;
    r.indicatorColor = Color::white();
    r.indicatorX = share * deadZoneSide;
  }
  return r;
}

// The angle from the velocity to the wanted move measures the turn still to be made; its sign
// gives the side.
BroomFlightRules::TurnState BroomFlightRules::ClassifyTurn(Vector3 v, Vector3 m, const TurnState& previous) {
  TurnState t = previous;
  if (m == Vector3::zero()) {
    t.leftAndRightRotationAnimationLevel *= animationLevelDecay;
    t.risingAndDescendingAnimationLevel *= animationLevelDecay;
    return t;
  }
  Vector3 vh{v.x, 0.0f, v.z};
  Vector3 mh{m.x, 0.0f, m.z};
  float h = Vector3::Angle(vh, mh);
  if (std::isnan(h)) h = 0.0f;
  // Velocity along +z and a move along +x give a positive y, so right is positive and left
  // negative.
  if (Vector3::Cross(vh, mh).y < 0.0f) h = -h;
  t.horizontalAngle = h;
  if (h >= -straightAngleBand && h <= straightAngleBand) t.horizontal = BroomMovingStateHorizontal::STRAIGHT;
  else if (h > straightAngleBand) t.horizontal = BroomMovingStateHorizontal::TURNING_RIGHT;
  else t.horizontal = BroomMovingStateHorizontal::TURNING_LEFT;
  t.leftAndRightRotationAnimationLevel = Mathf::Clamp(h / horizontalAnimationRange, -1.0f, 1.0f);

  // Swapping only the height isolates climb and descent. Velocity (0, 0, 10) with a wanted height
  // speed of 10 gives 45 degrees, negated to -45: RISING, with the level clamped to -1.
  float a = Vector3::Angle(v, Vector3{v.x, m.y, v.z});
  if (std::isnan(a)) a = 0.0f;
  if (v.y < m.y) a = -a;
  t.verticalAngle = a;
  if (a >= -straightAngleBand && a <= straightAngleBand) t.vertical = BroomMovingStateVartical::STRAIGHT;
  else if (a > straightAngleBand) t.vertical = BroomMovingStateVartical::DESCENDING;
  else t.vertical = BroomMovingStateVartical::RISING;
  t.risingAndDescendingAnimationLevel = Mathf::Clamp(a / verticalAnimationRange, -1.0f, 1.0f);
  return t;
}

// Works out how much of the broom's yaw to take from the body. With N = 90, L = 45 and T = 0, a
// yaw of 100 has gap 100 and becomes 55, a yaw of 60 has gap 60 and becomes 45, and a yaw of 30 is
// used whole.
BroomFlightRules::WarpYaw BroomFlightRules::CorrectWarpYaw(float broomLocalYaw, float currentLocalYaw,
                                                         float totalWarpedAngle, float N, float L) {
  WarpYaw w;
  float b = Fold180(broomLocalYaw);
  float T = totalWarpedAngle;
  w.broomYaw = b;
  float gap = std::fabs(T - b);
  if (gap > N) {
    if (std::fabs(T) > gap) b = b > 0.0f ? L : -L;
    else b = b > 0.0f ? b - L : b + L;
  } else if (gap > N / 2.0f) {
    b = b > 0.0f ? L : -L;
  }
  b = Fold180(b);
  w.correction = b;
  w.newLocalYaw = currentLocalYaw - b;
  T += w.newLocalYaw;
  if (T > 180.0f) T -= 360.0f;
  w.totalWarpedAngle = T;
  return w;
}
