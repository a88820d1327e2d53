/*
 * Models a convex body as points plus outward face planes, filled in by the constructor, which
 * also decides whether the body has volume; distance, ray and overlap queries give up early
 * without it. Clip cuts a line by the planes and serves both Raycast and DistanceToSegment, while
 * DistanceToPoint builds on ClosestPoint. The planes are treated as half-spaces whose intersection
 * is the body, which holds only for a convex mesh.
 */
#include "engine/physics/detail/Hull.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/Geometry.h"

namespace engine::physics_detail {
namespace {

// Rounding slack: a point this far outside a face still counts as inside.
constexpr float kInside = 1e-5f;

// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  // Finds whether p projects onto a corner, an edge or the interior; corners and edges return
  // early. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and p = (0.25, 0.25, 5), va, vb and vc
  // are 0.5, 0.25 and 0.25, giving (0.25, 0.25, 0).
  const Vector3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector3 bp = p - b;
  const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vector3 cp = p - c;
  const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

void Project(const std::vector<Vector3>& points, Vector3 axis, float& lo, float& hi) {
  // Needs at least one point; Overlaps ensures that by checking solid_ first.
  lo = hi = Vector3::Dot(points[0], axis);
  for (const Vector3& p : points) {
    const float d = Vector3::Dot(p, axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

bool Separates(const std::vector<Vector3>& a, const std::vector<Vector3>& b, Vector3 axis) {
  // Parallel edges cross to a zero axis, which can separate nothing.
  if (axis.sqrMagnitude() < 1e-10f) return false;
  float alo, ahi, blo, bhi;
  Project(a, axis, alo, ahi);
  Project(b, axis, blo, bhi);
  // Strict, so touching bodies overlap. Only the order of the projections counts, so the axis need
  // not have unit length.
  return ahi < blo || bhi < alo;
}

}  // namespace

ConvexHull::ConvexHull(std::vector<Vector3> points, const std::vector<int>& triangles) : points_(std::move(points)) {
  if (points_.empty()) return;
  Vector3 centroid{};
  for (const Vector3& p : points_) centroid += p;
  centroid = centroid / static_cast<float>(points_.size());
  const int n = static_cast<int>(points_.size());
  // Written as i + 2 because size() - 2 would wrap around on an empty list. An incomplete last
  // triple is ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
    Face f{points_[ia], points_[ib], points_[ic]};
    Vector3 normal = Vector3::Cross(f.b - f.a, f.c - f.a);
    const float area2 = normal.magnitude();
    // The length is twice the triangle's area; near zero it gives no dependable normal.
    if (area2 < 1e-8f) continue;
    normal = normal / area2;
    // Whatever the winding, the normal points away from the inside.
    if (Vector3::Dot(normal, f.a - centroid) < 0) normal = -normal;
    f.normal = normal;
    f.offset = Vector3::Dot(normal, f.a);
    faces_.push_back(f);
  }
  // Solid when the centroid lies strictly inside every face: a body with volume.
  solid_ = faces_.size() >= 4;
  // In a flat mesh the centroid lies in the face planes, at depth 0, so it fails the required
  // depth of 1e-4.
  for (const Face& f : faces_)
    if (Vector3::Dot(f.normal, centroid) - f.offset > -1e-4f) solid_ = false;
}

Bounds ConvexHull::WorldBounds() const {
  if (points_.empty()) return Bounds{};
  Vector3 lo = points_[0], hi = points_[0];
  for (const Vector3& p : points_) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  return BoundsFromMinMax(lo, hi);
}

bool ConvexHull::Contains(Vector3 p) const {
  if (!solid_) return false;
  for (const Face& f : faces_)
    if (Vector3::Dot(f.normal, p) - f.offset > kInside) return false;
  return true;
}

Vector3 ConvexHull::ClosestPoint(Vector3 p) const {
  if (!solid_) {
    Vector3 nearest = p;
    float bestSq = Mathf::Infinity;
    for (const Vector3& q : points_)
      if ((q - p).sqrMagnitude() < bestSq) bestSq = (q - p).sqrMagnitude(), nearest = q;
    return nearest;
  }
  // The search below sees only the surface and would move an inside point out to it.
  if (Contains(p)) return p;
  Vector3 best = p;
  float bestSq = Mathf::Infinity;
  for (const Face& f : faces_) {
    const Vector3 q = ClosestPointOnTriangle(p, f.a, f.b, f.c);
    const float d = (q - p).sqrMagnitude();
    if (d < bestSq) {
      bestSq = d;
      best = q;
    }
  }
  return best;
}

float ConvexHull::DistanceToPoint(Vector3 p) const {
  if (!solid_) return Mathf::Infinity;
  return (p - ClosestPoint(p)).magnitude();
}

// Narrows [t0, t1] face by face: planes facing the ray raise t0, those facing away lower t1. For a
// cube from -1 to 1, o = (-3, 0, 0) and d = (1, 0, 0), the range [0, 10] becomes [2, 4]. The entry
// normal is left alone if no face raises t0.
bool ConvexHull::Clip(Vector3 o, Vector3 d, float& t0, float& t1, Vector3* entryNormal) const {
  if (!solid_) return false;
  for (const Face& f : faces_) {
    const float denom = Vector3::Dot(f.normal, d);
    const float dist = Vector3::Dot(f.normal, o) - f.offset;
    if (std::fabs(denom) < 1e-12f) {
      if (dist > kInside) return false;
      continue;
    }
    const float t = -dist / denom;
    if (denom < 0) {
      if (t > t0) {
        t0 = t;
        if (entryNormal) *entryNormal = f.normal;
      }
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

float ConvexHull::DistanceToSegment(Vector3 p0, Vector3 p1) const {
  if (!solid_) return Mathf::Infinity;
  // The direction passed to Clip is the whole segment, so t runs from 0 to 1.
  float t0 = 0, t1 = 1;
  if (Clip(p0, p1 - p0, t0, t1, nullptr)) return 0;
  // Outside the body, the segment is nearest to it at one of its ends or at a face's edge.
  float best = std::min(DistanceToPoint(p0), DistanceToPoint(p1));
  for (const Face& f : faces_) {
    best = std::min(best, std::sqrt(SegmentSegmentDistanceSq(p0, p1, f.a, f.b)));
    best = std::min(best, std::sqrt(SegmentSegmentDistanceSq(p0, p1, f.b, f.c)));
    best = std::min(best, std::sqrt(SegmentSegmentDistanceSq(p0, p1, f.c, f.a)));
  }
  return best;
}

bool ConvexHull::Raycast(Vector3 origin, Vector3 dir, float maxDistance, float& t, Vector3& normal) const {
  // Clip accepts an origin inside the body with t0 still 0, so that case is turned away first.
  if (!solid_ || Contains(origin)) return false;
  float t0 = 0, t1 = maxDistance;
  Vector3 n = -dir;
  if (!Clip(origin, dir, t0, t1, &n)) return false;
  t = t0;
  normal = n;
  return true;
}

std::vector<Vector3> ConvexHull::EdgeDirections() const {
  std::vector<Vector3> out;
  auto add = [&](Vector3 e) {
    const float m = e.magnitude();
    if (m < 1e-6f) return;
    e = e / m;
    // Drops directions within about 0.8° of a kept one, in either sense, to limit the pairs in
    // Overlaps. A cube of twelve triangles leaves six: three edges and three diagonals.
    for (const Vector3& k : out)
      if (std::fabs(Vector3::Dot(k, e)) > 0.9999f) return;
    out.push_back(e);
  };
  for (const Face& f : faces_) {
    add(f.b - f.a);
    add(f.c - f.b);
    add(f.a - f.c);
  }
  return out;
}

bool ConvexHull::Overlaps(const ConvexHull& other) const {
  if (!solid_ || !other.solid_) return false;
  for (const Face& f : faces_)
    if (Separates(points_, other.points_, f.normal)) return false;
  for (const Face& f : other.faces_)
    if (Separates(points_, other.points_, f.normal)) return false;
  // Bodies crossing edge to edge may be parted by no face normal, so crossed edges are tried as
  // well. They come last because their number multiplies: two such cubes give 6 × 6 = 36.
  const std::vector<Vector3> mine = EdgeDirections(), theirs = other.EdgeDirections();
  for (const Vector3& e : mine)
    for (const Vector3& g : theirs)
      if (Separates(points_, other.points_, Vector3::Cross(e, g))) return false;
  return true;
}

}  // namespace engine::physics_detail
