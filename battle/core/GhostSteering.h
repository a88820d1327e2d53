#pragma once
// How a ghost steers, as one job step of any ghost kind applies it to its record and its
// transform: turning towards a point with an angular speed that builds up to the target's
// side, the push along its facing, drag and motion. A record type carries the fields these
// read (moveVector, moveSpeedMax, moveSpeedAcceleration, moveSpeedDeceleration, nearestRange,
// the rotation speeds, their limits, accelerations and dead zones).
#include <cmath>

#include "battle/core/SameBits.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

// The last angles a ghost's steering worked out, each with what it was worked out from. A ghost
// that holds its rotation (inside both dead zones) meets the same inputs step after step, and
// these give it the same results without the trigonometry.
struct GhostTurnMemo {
  engine::Quaternion own{};       // the rotation read ...
  engine::Vector3 ownAngles{};    // ... and its Euler angles
  engine::Vector3 turn{};         // the Euler angles turned to ...
  engine::Quaternion turned{};    // ... and the level rotation made of them
  bool valid{};
};

class GhostSteering {
 public:
  // The yaw (degrees) from the ghost's own yaw to the direction of T, in (-180, 180].
  static float HorizontalAngleOfTargetObject(engine::Vector3 target, const engine::TransformAccess& t) {
    return YawTo(LookAngles(target, t), AnglesOf(t.rotation(), false));
  }

  // The pitch (degrees) from the ghost's own pitch to the direction of T.
  static float VerticalAngleToTargetPositionSeenFromMyAngle(engine::Vector3 target, const engine::TransformAccess& t) {
    return PitchTo(LookAngles(target, t), AnglesOf(t.rotation(), false));
  }

  // One axis's angular speed: none inside the dead zone; otherwise it builds up towards the
  // side of the target, starting from 0 when the side changes.
  static float TurnSpeed(float angle, float speed, float range, float maxSpeed, float minSpeed, float acceleration,
                         float dt) {
    if (std::fabs(angle) <= range / 2.0f) return 0.0f;
    if (angle > 0) {
      if (speed < 0) speed = 0;
      return std::min(maxSpeed, speed + acceleration * dt);
    }
    if (speed > 0) speed = 0;
    return std::max(minSpeed, speed - acceleration * dt);
  }

  template <class R>
  static void FaceTheDirectionOfTheTargetPosition(R& r, engine::TransformAccess& t, engine::Vector3 target, float dt) {
    GhostTurnMemo& memo = r.turnMemo;
    // Each angle set is worked out once a step: the ghost's own and the one towards T.
    const engine::Quaternion own = t.rotation();
    if (!memo.valid || !SameBits(own, memo.own)) {
      memo.own = own;
      memo.ownAngles = AnglesOf(own, true);
    }
    const engine::Vector3 e = memo.ownAngles;
    const engine::Vector3 look = LookAngles(target, t);
    const float h = YawTo(look, e);
    const float v = PitchTo(look, e);
    r.rotationYSpeed = TurnSpeed(h, r.rotationYSpeed, r.towardTargetYAngleRange, r.rotationYSpeedMax,
                                 r.rotationYSpeedMin, r.rotationYSpeedAceleration, dt);
    r.rotationXSpeed = TurnSpeed(v, r.rotationXSpeed, r.towardTargetXAngleRange, r.rotationXSpeedMax,
                                 r.rotationXSpeedMin, r.rotationXSpeedAcceleration, dt);
    const engine::Vector3 turn{e.x + r.rotationXSpeed * dt, e.y + r.rotationYSpeed * dt, e.z};
    if (!memo.valid || !SameBits(turn, memo.turn)) {
      memo.turn = turn;
      const engine::Vector3 level = AnglesOf(engine::Quaternion::Euler(turn), false);
      memo.turned = engine::Quaternion::Euler(level.x, level.y, 0);
    }
    memo.valid = true;
    t.SetRotation(memo.turned);
  }

  // Faces the point one unit beyond the ghost on the side away from T.
  template <class R>
  static void FaceTheOppositeDirectionOfTheTargetPosition(R& r, engine::TransformAccess& t, engine::Vector3 target,
                                                          float dt) {
    const engine::Vector3 p = t.position();
    FaceTheDirectionOfTheTargetPosition(r, t, p + (p - target).normalized(), dt);
  }

  template <class R>
  static void Acceleration(R& r, const engine::TransformAccess& t, float dt) {
    if (r.moveVector.magnitude() < r.moveSpeedMax)
      r.moveVector += (t.rotation() * engine::Vector3::forward()) * r.moveSpeedAcceleration * dt;
  }
  template <class R>
  static void Deceleration(R& r, float dt) {
    r.moveVector -= r.moveVector * r.moveSpeedDeceleration * dt;
  }
  template <class R>
  static void Move(const R& r, engine::TransformAccess& t, float dt) {
    t.SetPosition(t.position() + r.moveVector * dt);
  }
  template <class R>
  static bool IsNearToPlayer(const R& r, const engine::TransformAccess& t, engine::Vector3 target) {
    return engine::Vector3::Distance(t.position(), target) <= r.nearestRange;
  }

 private:
  static engine::Vector3 LookAngles(engine::Vector3 target, const engine::TransformAccess& t) {
    return AnglesOf(engine::Quaternion::LookRotation(target - t.position()), false);
  }
  // A rotation's Euler angles as the engine reads them back, to the last bit, with only the
  // parts a steering step uses: the roll only when asked for (0 otherwise), and no fmod, as
  // each angle already comes within half a turn of nil.
  static engine::Vector3 AnglesOf(const engine::Quaternion& rotation, bool withRoll) {
    const engine::Quaternion q = rotation.normalized();
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float sx = engine::Mathf::Clamp(-m12, -1.0f, 1.0f);
    const float ex = std::asin(sx);
    float ey, ez = 0.0f;
    if (std::fabs(sx) < 0.9999995f) {
      ey = std::atan2(m02, m22);
      if (withRoll) ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    } else {
      ey = std::atan2(-(2 * (q.x * q.z - q.w * q.y)), 1 - 2 * (q.y * q.y + q.z * q.z));
    }
    return {Degrees(ex), Degrees(ey), Degrees(ez)};
  }
  static float Degrees(float radians) {
    float d = radians * engine::Mathf::Rad2Deg;
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  }
  static float YawTo(engine::Vector3 look, engine::Vector3 own) {
    float h = look.y - own.y;
    // Both yaws lie in [0, 360): their difference is below a turn, which fmod returns as it is.
    if (!(std::fabs(h) < 360.0f)) h = std::fmod(h, 360.0f);
    if (h > 180.0f) h -= 360.0f;
    else if (h < -180.0f) h += 360.0f;
    return h;
  }
  static float PitchTo(engine::Vector3 look, engine::Vector3 own) {
    float p = own.x;
    if (p > 90.0f) p -= 360.0f;
    float v = look.x - p;
    if (v > 180.0f) v -= 360.0f;
    return v;
  }
};
