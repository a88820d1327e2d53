/*
 * Answers geometric queries on world-space shapes: bounds, nearest point, distance, rays, sphere
 * sweeps and overlaps. Most public queries switch on the shape's kind and pass the work to a
 * helper; boxes are first carried into their own frame, where they are axis-aligned and centred at
 * the origin, and convex bodies are left to their ConvexHull. A sphere sweep becomes a ray against
 * the shape grown by the moving radius, except for hulls, which are approached step by step. Ray
 * directions must have unit length, because the ray parameter is returned as the distance.
 */
#include "engine/physics/detail/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/detail/Hull.h"

namespace engine::physics_detail {
namespace {

// A direction component or squared length below this counts as zero, so nothing is divided by it.
constexpr float kParallel = 1e-12f;

// A box's own frame. With a unit rotation and no scale involved, distances and ray parameters
// measured locally hold in world space too.
struct BoxFrame {
  Vector3 c;
  Quaternion rot, inv;
  Vector3 h;
  Vector3 ToLocal(Vector3 p) const { return inv * (p - c); }
  Vector3 DirToLocal(Vector3 d) const { return inv * d; }
  Vector3 ToWorld(Vector3 p) const { return c + rot * p; }
};

BoxFrame FrameOf(const WorldShape& s) { return BoxFrame{s.center, s.rotation, Quaternion::Inverse(s.rotation), s.halfExtents}; }

Vector3 ClampToBox(Vector3 p, Vector3 h) {
  return {Mathf::Clamp(p.x, -h.x, h.x), Mathf::Clamp(p.y, -h.y, h.y), Mathf::Clamp(p.z, -h.z, h.z)};
}

// Each axis contributes how far p sticks out past the face, or 0 within it. For h = (1, 1, 1), p =
// (4, 5, 0) sticks out by (3, 4, 0), giving 5.
float PointBoxDistanceLocal(Vector3 p, Vector3 h) {
  float dx = std::max(std::fabs(p.x) - h.x, 0.0f);
  float dy = std::max(std::fabs(p.y) - h.y, 0.0f);
  float dz = std::max(std::fabs(p.z) - h.z, 0.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Ray (already in the box frame) against a box centred at the origin; the caller has made
// sure the origin is outside.
bool RayLocalBox(Vector3 o, Vector3 d, Vector3 h, float& tHit, int& axisHit) {
  // Slab method: [tmin, tmax] is the part of the ray inside all slabs handled so far. With h = (1,
  // 1, 1), o = (-3, 0, 0) and d = (1, 0, 0), x gives [2, 4] while y and z are parallel and pass,
  // so tHit is 2 on axis 0.
  float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // A negative tmax puts the box behind the origin; axis is still -1 when d was near zero on all
  // three axes.
  if (tmax < 0 || axis < 0) return false;
  // RayRoundedBox may start inside the grown box it tests first, which makes tmin negative.
  tHit = std::max(tmin, 0.0f);
  axisHit = axis;
  return true;
}

// Strict, so a point exactly on a face is outside and a ray entering from there hits at distance
// 0.
bool InsideLocalBox(Vector3 p, Vector3 h) {
  return std::fabs(p.x) < h.x && std::fabs(p.y) < h.y && std::fabs(p.z) < h.z;
}

// Ray against a sphere; false when the origin is inside.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
  // With d of unit length, the hit is the smaller root of t² + 2bt + cc = 0. For a unit sphere at
  // the origin, o = (-3, 0, 0) and d = (1, 0, 0): cc = 8, b = -3, disc = 1, so t = 2.
  Vector3 m = o - c;
  float cc = Vector3::Dot(m, m) - r * r;
  if (cc < 0) return false;
  float b = Vector3::Dot(m, d);
  if (b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  float t = std::max(-b - std::sqrt(disc), 0.0f);
  if (t > maxDistance) return false;
  out.distance = t;
  out.point = o + d * t;
  Vector3 n = (out.point - c).normalized();
  // With radius 0 the hit is the centre itself and gives no direction, so the normal faces back
  // along the ray.
  out.normal = n.sqrMagnitude() > 0 ? n : -d;
  return true;
}

bool RayBox(const BoxFrame& f, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
  Vector3 lo = f.ToLocal(o), ld = f.DirToLocal(d);
  if (InsideLocalBox(lo, f.h)) return false;
  float t;
  int axis;
  if (!RayLocalBox(lo, ld, f.h, t, axis) || t > maxDistance) return false;
  Vector3 n{};
  // The face entered looks against the ray: moving towards +x enters through the -x face.
  n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
  out.distance = t;
  out.point = o + d * t;
  out.normal = f.rot * n;
  return true;
}

// Takes the earliest hit among the two end spheres and the side of the cylinder between them. A
// ray may also meet an end sphere from within the capsule, but it has then crossed the surface
// earlier, so the smallest distance is the real entry.
bool RayCapsule(Vector3 a, Vector3 b, float r, Vector3 o, Vector3 d, float maxDistance, RayResult& out) {
  Vector3 ab = b - a;
  float len = ab.magnitude();
  if (len < 1e-6f) return RaySphere((a + b) * 0.5f, r, o, d, maxDistance, out);
  // Inside starts must be ruled out first: from the middle of a long capsule, a ray along the axis
  // would otherwise hit an end sphere from within.
  Vector3 q = ClosestPointOnSegment(a, b, o);
  if ((o - q).sqrMagnitude() < r * r) return false;

  bool any = false;
  RayResult best;
  best.distance = Mathf::Infinity;
  RayResult tmp;
  if (RaySphere(a, r, o, d, maxDistance, tmp) && tmp.distance < best.distance) best = tmp, any = true;
  if (RaySphere(b, r, o, d, maxDistance, tmp) && tmp.distance < best.distance) best = tmp, any = true;

  Vector3 u = ab / len;
  Vector3 m = o - a;
  // Removing the parts along the axis leaves a circle problem, At² + 2Bt + C = 0. When A is near
  // zero the ray runs along the axis and only the end spheres can be hit.
  Vector3 dp = d - u * Vector3::Dot(d, u);
  Vector3 mp = m - u * Vector3::Dot(m, u);
  float A = Vector3::Dot(dp, dp);
  if (A > kParallel) {
    float B = Vector3::Dot(mp, dp);
    float C = Vector3::Dot(mp, mp) - r * r;
    float disc = B * B - A * C;
    if (disc >= 0) {
      float t = (-B - std::sqrt(disc)) / A;
      if (t >= 0 && t <= maxDistance && t < best.distance) {
        Vector3 p = o + d * t;
        // Position of the hit along the axis. Outside [0, len] it lies on the endless cylinder
        // past the ends, where the spheres decide.
        float s = Vector3::Dot(p - a, u);
        if (s >= 0 && s <= len) {
          best.distance = t;
          best.point = p;
          Vector3 n = (p - (a + u * s)).normalized();
          best.normal = n.sqrMagnitude() > 0 ? n : -d;
          any = true;
        }
      }
    }
  }
  if (any) out = best;
  return any;
}

// A box grown by a sphere: three slabs grown along one axis each, and twelve edge capsules.
bool RayRoundedBox(const BoxFrame& f, float R, Vector3 o, Vector3 d, float maxDistance, float& tHit) {
  Vector3 lo = f.ToLocal(o), ld = f.DirToLocal(d);
  if (PointBoxDistanceLocal(lo, f.h) < R) return false;
  float t;
  int axis;
  // This larger box encloses the rounded one, so missing it skips the fifteen tests below. Hitting
  // it proves nothing yet, since its corners stick out past the rounding.
  Vector3 full = f.h + Vector3{R, R, R};
  if (!RayLocalBox(lo, ld, full, t, axis) || t > maxDistance) return false;

  float best = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    Vector3 h = f.h;
    h[i] += R;
    if (RayLocalBox(lo, ld, h, t, axis)) best = std::min(best, t);
  }
  RayResult tmp;
  for (int i = 0; i < 3; ++i) {
    // i is the direction of the edge; the sign pairs on j and k choose its four parallel copies, 3
    // × 4 = 12 in all. The capsules' end spheres also round off the eight corners.
    int j = (i + 1) % 3, k = (i + 2) % 3;
    for (int sj = -1; sj <= 1; sj += 2)
      for (int sk = -1; sk <= 1; sk += 2) {
        Vector3 e0{}, e1{};
        e0[i] = -f.h[i];
        e1[i] = f.h[i];
        e0[j] = e1[j] = sj * f.h[j];
        e0[k] = e1[k] = sk * f.h[k];
        if (RayCapsule(e0, e1, R, lo, ld, maxDistance, tmp)) best = std::min(best, tmp.distance);
      }
  }
  if (best > maxDistance) return false;
  tHit = best;
  return true;
}

float SegmentBoxDistance(Vector3 a, Vector3 b, const BoxFrame& f) {
  Vector3 la = f.ToLocal(a), lb = f.ToLocal(b);
  // The distance from a point moving along the segment to a convex box is convex.
  auto at = [&](float t) { return PointBoxDistanceLocal(la + (lb - la) * t, f.h); };
  // Ternary search: the third of the interval beyond the worse sample cannot hold the only
  // minimum. Sixty rounds shrink it to (2/3)^60, about 3e-11.
  float lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) <= at(m2)) hi = m2;
    else lo = m1;
  }
  // The search closes in on 0 or 1 without sampling them, so the ends are measured separately.
  return std::min({at((lo + hi) * 0.5f), at(0.0f), at(1.0f)});
}

// Separating axis test on 15 axes: three face normals per box and nine edge cross products. The
// boxes are apart if, on one axis, the centre offset exceeds the summed half sizes ra + rb;
// equality counts as touching.
bool BoxBox(const WorldShape& A, const WorldShape& B) {
  Vector3 a[3] = {A.rotation * Vector3::right(), A.rotation * Vector3::up(), A.rotation * Vector3::forward()};
  Vector3 b[3] = {B.rotation * Vector3::right(), B.rotation * Vector3::up(), B.rotation * Vector3::forward()};
  const Vector3& ha = A.halfExtents;
  const Vector3& hb = B.halfExtents;
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a[i], b[j]);
      // Parallel edges have a cross product near zero, where both sides of the test are rounding
      // noise. The small addition keeps that noise from looking like a gap.
      AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  Vector3 d = B.center - A.center;
  float t[3] = {Vector3::Dot(d, a[0]), Vector3::Dot(d, a[1]), Vector3::Dot(d, a[2])};
  float ra, rb;
  for (int i = 0; i < 3; ++i) {
    ra = ha[i];
    rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
    rb = hb[j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // The axis is a[i] × b[j]. It is perpendicular to both edges, so their extents drop out and
      // two terms per box remain. Its length scales both sides alike, so it needs no normalising.
      ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
      rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float len2 = Vector3::Dot(ab, ab);
  if (len2 < 1e-12f) return a;
  // Clamping keeps the result on the segment: a = (0, 0, 0), b = (4, 0, 0), p = (6, 1, 0) gives 24
  // / 16 = 1.5, clamped to 1, which is b.
  float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
  return a + ab * t;
}

// Finds s on the first segment and t on the second, both in [0, 1]. It solves s for the endless
// lines, derives t, and solves s again if t had to be clamped. Segments of almost no length are
// treated as points.
float SegmentSegmentDistanceSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s, t;
  if (a <= 1e-12f && e <= 1e-12f) return Vector3::Dot(r, r);
  if (a <= 1e-12f) {
    s = 0;
    t = Mathf::Clamp01(f / e);
  } else {
    float c = Vector3::Dot(d1, r);
    if (e <= 1e-12f) {
      t = 0;
      s = Mathf::Clamp01(-c / a);
    } else {
      float b = Vector3::Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel lines have no single nearest pair, so s = 0 serves as the start and the clamping
      // of t below corrects it where needed.
      s = denom > 1e-12f ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // For (0, 0, 0)-(2, 0, 0) and (1, 1, 0)-(1, 3, 0), t is -0.5; clamped to 0 it gives s = 0.5
      // and a squared distance of 1.
      if (t < 0) {
        t = 0;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  Vector3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
  return (c1 - c2).sqrMagnitude();
}

bool BoundsIntersect(const Bounds& a, const Bounds& b) {
  Vector3 a0 = a.min(), a1 = a.max(), b0 = b.min(), b1 = b.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// Bounds holds a centre and half sizes: 2 and 6 on an axis become centre 4, extent 2.
Bounds BoundsFromMinMax(Vector3 lo, Vector3 hi) { return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Bounds ShapeBounds(const WorldShape& s) {
  Bounds b;
  switch (s.kind) {
    case ShapeKind::Sphere:
      b.center = s.center;
      b.extents = {s.radius, s.radius, s.radius};
      break;
    case ShapeKind::Box: {
      Vector3 ax = s.rotation * Vector3::right(), ay = s.rotation * Vector3::up(), az = s.rotation * Vector3::forward();
      const Vector3& h = s.halfExtents;
      b.center = s.center;
      // Each world axis sums the absolute reach of the three rotated half axes. Half sizes of 1
      // turned 45° about z reach 0.707 + 0.707 = 1.414 along x.
      b.extents = {std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                   std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                   std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
      break;
    }
    case ShapeKind::Capsule: {
      Vector3 r{s.radius, s.radius, s.radius};
      b = BoundsFromMinMax(Vector3::Min(s.p0, s.p1) - r, Vector3::Max(s.p0, s.p1) + r);
      break;
    }
    case ShapeKind::Hull:
      if (s.hull) b = s.hull->WorldBounds();
      break;
  }
  return b;
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      Vector3 d = p - s.center;
      float m = d.magnitude();
      if (m <= s.radius) return p;
      return s.center + d * (s.radius / m);
    }
    case ShapeKind::Box: {
      BoxFrame f = FrameOf(s);
      return f.ToWorld(ClampToBox(f.ToLocal(p), f.h));
    }
    case ShapeKind::Capsule: {
      Vector3 q = ClosestPointOnSegment(s.p0, s.p1, p);
      Vector3 d = p - q;
      float m = d.magnitude();
      if (m <= s.radius) return p;
      return q + d * (s.radius / m);
    }
    case ShapeKind::Hull:
      return s.hull ? s.hull->ClosestPoint(p) : p;
  }
  return p;
}

float DistanceToPoint(const WorldShape& s, Vector3 p) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return std::max((p - s.center).magnitude() - s.radius, 0.0f);
    case ShapeKind::Box: {
      BoxFrame f = FrameOf(s);
      return PointBoxDistanceLocal(f.ToLocal(p), f.h);
    }
    case ShapeKind::Capsule:
      return std::max((p - ClosestPointOnSegment(s.p0, s.p1, p)).magnitude() - s.radius, 0.0f);
    case ShapeKind::Hull:
      // A null hull is infinitely far away, so OverlapSphere reports no contact for a finite
      // radius.
      return s.hull ? s.hull->DistanceToPoint(p) : Mathf::Infinity;
  }
  return 0;
}

bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, RayResult& out) {
  switch (s.kind) {
    case ShapeKind::Sphere:
      return RaySphere(s.center, s.radius, origin, dir, maxDistance, out);
    case ShapeKind::Box:
      return RayBox(FrameOf(s), origin, dir, maxDistance, out);
    case ShapeKind::Capsule:
      return RayCapsule(s.p0, s.p1, s.radius, origin, dir, maxDistance, out);
    case ShapeKind::Hull: {
      float t = 0;
      Vector3 n{};
      if (!s.hull || !s.hull->Raycast(origin, dir, maxDistance, t, n)) return false;
      out.distance = t;
      out.point = origin + dir * t;
      out.normal = n;
      return true;
    }
  }
  return false;
}

namespace {

// A sphere moved along a ray against a convex body, by conservative advancement: each step
// moves by the distance left, which cannot pass the body.
bool HullSphereCast(const WorldShape& s, Vector3 origin, float radius, Vector3 dir, float maxDistance, float& t) {
  if (!s.hull || !s.hull->Solid() || s.hull->DistanceToPoint(origin) <= radius) return false;
  t = 0;
  for (int i = 0; i < 64; ++i) {
    const float gap = s.hull->DistanceToPoint(origin + dir * t) - radius;
    // Steps stop at or short of the contact, so a slanted approach only nears a gap of 0; this
    // tolerance ends it.
    if (gap <= 1e-4f) return true;
    t += gap;
    if (t > maxDistance) return false;
  }
  return false;
}

// A convex body against a capsule, a box or another body (spheres are handled by distance).
bool OverlapHull(const WorldShape& h, const WorldShape& o) {
  if (!h.hull) return false;
  switch (o.kind) {
    case ShapeKind::Sphere:
      return h.hull->DistanceToPoint(o.center) <= o.radius;
    case ShapeKind::Capsule:
      return h.hull->DistanceToSegment(o.p0, o.p1) <= o.radius;
    case ShapeKind::Box: {
      const BoxFrame f = FrameOf(o);
      std::vector<Vector3> corners;
      // Corner 5 has bits 1 and 4 set, so it is (+x, -y, +z).
      for (int i = 0; i < 8; ++i)
        corners.push_back(f.ToWorld({(i & 1) ? f.h.x : -f.h.x, (i & 2) ? f.h.y : -f.h.y, (i & 4) ? f.h.z : -f.h.z}));
      // The six sides as two triangles each (corner index bits: x 1, y 2, z 4).
      static const std::vector<int> kSides{0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                           2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5};
      return h.hull->Overlaps(ConvexHull(std::move(corners), kSides));
    }
    case ShapeKind::Hull:
      return o.hull && h.hull->Overlaps(*o.hull);
  }
  return false;
}

}  // namespace

// The cast finds where the moving centre stops; point and normal then come from the shape at its
// real size. Radius 0.5 from (-4, 0, 0) along +x against a unit sphere at the origin: t = 2.5,
// centre (-1.5, 0, 0), point (-1, 0, 0).
bool SphereCast(const WorldShape& s, Vector3 origin, float radius, Vector3 dir, float maxDistance, RayResult& out) {
  float t = 0;
  RayResult tmp;
  switch (s.kind) {
    case ShapeKind::Sphere:
      if (!RaySphere(s.center, s.radius + radius, origin, dir, maxDistance, tmp)) return false;
      t = tmp.distance;
      break;
    case ShapeKind::Capsule:
      if (!RayCapsule(s.p0, s.p1, s.radius + radius, origin, dir, maxDistance, tmp)) return false;
      t = tmp.distance;
      break;
    case ShapeKind::Box:
      if (!RayRoundedBox(FrameOf(s), radius, origin, dir, maxDistance, t)) return false;
      break;
    case ShapeKind::Hull:
      if (!HullSphereCast(s, origin, radius, dir, maxDistance, t)) return false;
      break;
  }
  Vector3 c = origin + dir * t;
  out.distance = t;
  out.point = ClosestPoint(s, c);
  Vector3 n = (c - out.point).normalized();
  out.normal = n.sqrMagnitude() > 0 ? n : -dir;
  return true;
}

bool OverlapSphere(const WorldShape& s, Vector3 center, float radius) {
  return DistanceToPoint(s, center) <= radius;
}

// The order of the tests matters: spheres reduce to a distance, then hulls are taken out, so the
// rest sees only capsules and boxes. Arguments are swapped where needed, as OverlapHull expects
// its hull first.
bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::Sphere) return OverlapSphere(b, a.center, a.radius);
  if (b.kind == ShapeKind::Sphere) return OverlapSphere(a, b.center, b.radius);
  if (a.kind == ShapeKind::Hull) return OverlapHull(a, b);
  if (b.kind == ShapeKind::Hull) return OverlapHull(b, a);
  if (a.kind == ShapeKind::Capsule && b.kind == ShapeKind::Capsule) {
    float r = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.p0, a.p1, b.p0, b.p1) <= r * r;
  }
  if (a.kind == ShapeKind::Capsule) return SegmentBoxDistance(a.p0, a.p1, FrameOf(b)) <= a.radius;
  if (b.kind == ShapeKind::Capsule) return SegmentBoxDistance(b.p0, b.p1, FrameOf(a)) <= b.radius;
  return BoxBox(a, b);
}

}  // namespace engine::physics_detail
