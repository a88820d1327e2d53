/*
 * Computes with small value types in single precision: scalars, vectors, rotations, colours and
 * affine matrices. The scalar helpers sit at the bottom; vectors use them, rotations are built
 * from vectors, and matrices are built from both. Nothing here keeps state, and degenerate input
 * such as a zero-length axis mostly yields a zero vector or the identity instead of a division by
 * zero. Angles cross the interface in degrees and become radians only inside. Rotation and matrix
 * products apply their right operand first.
 */
#pragma once
// Vectors, rotations and colours with the conventions of the game's world: left-handed,
// y up, z forward. Euler angles are in degrees, applied Z, then X, then Y, and read back
// in [0, 360).
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, not a general tolerance: a sum of squares is below it only when
  // it is exactly 0.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // A NaN fails both comparisons and comes back unchanged, here and in what builds on it. With lo
  // above hi, a value below lo gives lo and one above hi gives hi.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  // The fraction is held to 0 to 1, so the result does not run past either end; LerpUnclamped
  // extrapolates instead.
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Works for a falling range too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. An empty
  // range gives 0 and avoids dividing by zero.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  // Returns the target itself once it is within reach, so repeated steps end exactly on it without
  // overshooting. A negative maxDelta moves away from the target.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Sign of 0 is 1.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // The tolerance is a millionth of the larger magnitude. Near zero that shrinks to almost
  // nothing, so 0 and 1e-10 count as different; the Epsilon floor is there so that 0 equals 0
  // under the strict comparison.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  // Rounding down, not towards zero, makes negative input wrap upwards: -30 over 360 gives -30 +
  // 360 = 330. The length must be positive. The clamp catches rounding that lands just outside the
  // range, so the result can equal length itself.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  // A triangle wave with a period of twice the length: for length 3, t = 4 gives 3 - |4 - 3| = 2,
  // already on the way back.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // The shorter way round, above -180 and up to 180. From 350 to 10 the difference -340 repeats to
  // 20; from 10 to 350 it is 340, which becomes -20.
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  // The cubic 3t² - 2t³ has zero slope at both ends, which eases the start and the stop. At t =
  // 0.25 the weight is 0.1875 - 0.03125 = 0.15625.
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // Ties go to the even neighbour in the default rounding mode: 0.5 gives 0, 1.5 and 2.5 both give
  // 2. As with the two below, the rounded value must fit an int.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // banker's rounding
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // A vector of length 1e-5 or less becomes zero, since its direction would be mostly rounding
  // noise.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// A point, direction or scale, depending on the caller; the type does not tell them apart.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact, component by component, with no tolerance. Computed positions are better compared by
  // distance.
  constexpr bool operator==(const Vector3&) const = default;
  // No range check: an index other than 0 or 1 means z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Too short a vector gives exactly zero. AngleAxis and LookRotation rely on that when they
  // compare the squared length with 0, so the two must change together.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: right with up gives forward, and up with forward
  // gives right. LookRotation builds its axes on this.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // The test for 0 matters when maxDelta is negative: with both points equal, the first test
    // fails and the division below would be 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    // Comparing squares leaves the square root to vectors that really need shortening.
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
  }
  // The normal may have any length, as its square is divided out. Projecting (3, 4, 0) on (2, 0,
  // 0) gives 6 / 4 = 1.5 times the normal, which is (3, 0, 0).
  static Vector3 Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return {};
    return onNormal * (Dot(v, onNormal) / sq);
  }
  // With a zero normal the projection is zero, so v comes back unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
  // Unsigned angle in degrees, 0 to 180.
  static float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos returns NaN.
    float d = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
  }
  // Angle in degrees, signed by the side of `axis` the rotation turns around.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    Vector3 c = Cross(from, to);
    // Turning forward to right about up gives +90, since their cross product is up. When the cross
    // product is zero or at right angles to the axis, Sign(0) makes the angle positive, so
    // opposite vectors give +180.
    float s = Mathf::Sign(Dot(axis, c));
    return a * s;
  }
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
  // The normal must have unit length. (1, -1, 0) against up has a dot product of -1 and becomes
  // (1, 1, 0).
  static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
};

// A rotation as a unit quaternion, the identity by default. The constructor does not normalise, so
// raw components must already have unit length or go through normalized().
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quaternion&) const = default;

  // The right operand is applied first, so swapping the operands generally gives another rotation.
  constexpr Quaternion operator*(const Quaternion& r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y + y * r.w + z * r.x - x * r.z,
            w * r.z + z * r.w + x * r.y - y * r.x, w * r.w - x * r.x - y * r.y - z * r.z};
  }
  // Needs a unit quaternion; with another length the formula distorts the vector instead of only
  // turning it.
  Vector3 operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  Quaternion normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
  }
  // Dividing by the squared length makes this a true inverse for a quaternion that is not unit as
  // well; for a unit one it just negates x, y and z.
  static Quaternion Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n < 1e-12f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  // The axis may have any length. One too short to normalise gives the identity.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.normalized();
    if (a.sqrMagnitude() == 0.0f) return identity();
    return AngleAxisUnit(degrees, a);
  }
  // Z first, then X, then Y. The axes are unit already (normalising them changes nothing).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxisUnit(yDeg, Vector3::up()) * AngleAxisUnit(xDeg, Vector3::right()) *
           AngleAxisUnit(zDeg, Vector3::forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const {
    // The names m02 to m20 are the cells, row then column, of the rotation matrix this quaternion
    // stands for; only those needed for the angles are computed.
    Quaternion q = normalized();
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    // Cell m12 is minus the sine of the x angle. The clamp keeps rounding from handing asin a
    // value outside its range. As asin covers only -90 to 90, other angles can come back than went
    // in: Euler(100, 0, 0) reads as (80, 180, 180), the same rotation.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.9999995f) {
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      // With x at 90 or -90 degrees, y and z turn about the same line and only their combination
      // is known. Y takes all of it and z is 0: Euler(90, 30, 10) reads back as about (90, 20, 0).
      ey = std::atan2(-m20, m00);
      ez = 0.0f;
    }
    auto wrap = [](float rad) {
      float d = rad * Mathf::Rad2Deg;
      // fmod returns an angle below a turn as it is; the call is skipped for those.
      if (!(std::fabs(d) < 360.0f)) d = std::fmod(d, 360.0f);
      if (d < 0) d += 360.0f;
      // A tiny negative angle plus 360 can round to 360 itself, which has to become 0 to stay in
      // the half-open range.
      if (d >= 360.0f) d -= 360.0f;
      return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }

  // The forward direction is kept exactly, while up is only a hint: the true up is rebuilt at
  // right angles to forward and right. A zero forward gives the identity.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up()) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // A zero up vector ends here as well, since its cross product is also zero.
    if (r.sqrMagnitude() < 1e-12f) {
      // forward parallel to up: pick any perpendicular right vector
      r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
  }
  // Rotation whose local x, y, z axes are the given orthonormal columns.
  static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // The columns must be perpendicular, of unit length and form a rotation, not a mirror image.
    // Each branch takes the root of a component known to be large, and s is four times that
    // component, so the divisions stay accurate. The identity has trace 3, so s = 4 and w = 1; a
    // half turn about y has trace -1, takes the m11 branch and gets y = 1.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1.0f) * 2;
      q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
      float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
      q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
      float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
      q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
      float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
      q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
  }
  static Quaternion FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    // Opposite directions need a case of their own: both the cross product and 1 + d vanish, and
    // any axis perpendicular to the start will do. The world's x axis supplies one unless the
    // start lies along it, and then y does.
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
      Vector3 axis = Vector3::Cross(Vector3::right(), a);
      if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
      return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ, which stand in the ratio of the half
    // angle's sine and cosine. Normalising therefore gives the rotation without calling a
    // trigonometric function.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
  }
  // Angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Angles under
    // roughly 0.16 degrees are reported as 0, because acos is too coarse near 1.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating one end leaves its rotation unchanged but makes the path take the shorter way
    // round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations the sine below approaches 0 and the division would lose its
    // accuracy; a straight blend, normalised, is practically the same there.
    if (d > 0.9995f) {
      Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
      return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
  }
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // A straight blend along the same shorter path as Slerp. It needs no trigonometry, but the
  // turning speed varies slightly along the way.
  static Quaternion Lerp(const Quaternion& a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
  }
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also prevents a division by zero below. Since Angle reports tiny differences as 0, the last
    // step lands on the target itself.
    if (angle == 0.0f) return to;
    // The fraction of the turn that maxDegrees allows: 30 of 90 degrees gives a third. The cap at
    // 1 stops it from turning past the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
  }

 private:
  // A rotation about a unit axis.
  static Quaternion AngleAxisUnit(float degrees, Vector3 a) {
    // Half the angle, because rotating a vector uses the quaternion twice. 90 degrees about up
    // gives y and w of about 0.7071 each.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    // The sine of a zero is that zero, sign and all, and its cosine 1: an Euler rotation about
    // fewer than three axes skips the calls.
    if (h == 0.0f) return {a.x * h, a.y * h, a.z * h, 1.0f};
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
};

// Opaque black by default. Components are not clamped, so sums may exceed 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // May go below 0; Lerp depends on these signed differences, and alpha blends like the other
  // three.
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  static Color Lerp(Color x, Color y, float t) { t = Mathf::Clamp01(t); return x + (y - x) * t; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
};


// An affine transform (the last row is 0 0 0 1), as a transform's local-to-world matrix.
// Elements are m[row][column]; points are columns, so A * B applies B first.
struct Matrix4x4 {
  // Starts as the identity, so code that fills only the first three rows leaves the last row
  // valid.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static constexpr Matrix4x4 identity() { return {}; }
  constexpr bool operator==(const Matrix4x4&) const = default;

  // Translation * rotation * scale. The rotation's columns are the quaternion applied to
  // the axes, so the matrix maps a vector exactly as the quaternion does.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The scale goes on before the rotation, along the object's own axes; the position is added
    // last.
    const Vector3 c0 = rotation * Vector3{scale.x, 0, 0};
    const Vector3 c1 = rotation * Vector3{0, scale.y, 0};
    const Vector3 c2 = rotation * Vector3{0, 0, scale.z};
    Matrix4x4 r;
    r.m[0][0] = c0.x; r.m[0][1] = c1.x; r.m[0][2] = c2.x; r.m[0][3] = position.x;
    r.m[1][0] = c0.y; r.m[1][1] = c1.y; r.m[1][2] = c2.y; r.m[1][3] = position.y;
    r.m[2][0] = c0.z; r.m[2][1] = c1.z; r.m[2][2] = c2.z; r.m[2][3] = position.z;
    return r;
  }
  // The inverse of TRS(position, rotation, scale); an axis scaled by 0 maps to 0.
  static Matrix4x4 InverseTRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // A plain 1 / 0 would spread infinities and NaN through the matrix.
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    const Quaternion back = Quaternion::Inverse(rotation);
    const Vector3 c0 = back * Vector3{1, 0, 0}, c1 = back * Vector3{0, 1, 0}, c2 = back * Vector3{0, 0, 1};
    const float sx = inv(scale.x), sy = inv(scale.y), sz = inv(scale.z);
    Matrix4x4 r;
    // Undoing the transform runs backwards, rotation first and scale last, so each factor
    // multiplies a whole row here and not a column as in TRS.
    r.m[0][0] = c0.x * sx; r.m[0][1] = c1.x * sx; r.m[0][2] = c2.x * sx;
    r.m[1][0] = c0.y * sy; r.m[1][1] = c1.y * sy; r.m[1][2] = c2.y * sy;
    r.m[2][0] = c0.z * sz; r.m[2][1] = c1.z * sz; r.m[2][2] = c2.z * sz;
    // The position has to pass through the finished 3x3 part, so those cells are filled first.
    // With position x = 4 and scale 2, the row is 0.5 and the offset -2, which takes 6 back to 1.
    const Vector3 t = r.MultiplyVector(position);
    r.m[0][3] = -t.x; r.m[1][3] = -t.y; r.m[2][3] = -t.z;
    return r;
  }

  Matrix4x4 operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 4; ++j)
        r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
      // The last row of b is taken as 0 0 0 1, so this matrix's own translation is added to the
      // fourth column only.
      r.m[i][3] += m[i][3];
    }
    return r;
  }
  // For positions, which the translation moves; MultiplyVector leaves it out and suits directions
  // and offsets, though the scale still applies to them.
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  Vector3 MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
  // The index must be 0 to 3. Column 3 is the position with w = 1, and the others are the scaled
  // axes with w = 0.
  Vector4 GetColumn(int c) const { return {m[0][c], m[1][c], m[2][c], m[3][c]}; }
};

}  // namespace engine
