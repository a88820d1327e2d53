#pragma once
// Shape maths of the physics layer: world-space spheres, oriented boxes, capsules and convex
// bodies (detail/Hull.h), rays
// against them, sweeps of a sphere, distances and overlaps. Plain functions of plain data.
#include <memory>

#include "engine/Math.h"
#include "engine/Bounds.h"

namespace engine::physics_detail {

enum class ShapeKind { Sphere, Box, Capsule, Hull };

class ConvexHull;

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center{};            // sphere and box centre; capsule segment midpoint
  Quaternion rotation{};       // box orientation
  Vector3 halfExtents{};       // box half size (world units, along the box's own axes)
  float radius = 0;            // sphere and capsule radius
  Vector3 p0{}, p1{};          // capsule segment ends
  std::shared_ptr<const ConvexHull> hull{};  // convex body (a mesh collider's)
};

struct RayResult {
  float distance = 0;
  Vector3 point{};
  Vector3 normal{};
};

Bounds ShapeBounds(const WorldShape& s);
bool BoundsIntersect(const Bounds& a, const Bounds& b);
Bounds BoundsFromMinMax(Vector3 lo, Vector3 hi);

// The point of the shape nearest to p (p itself when it is inside).
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);
// Distance from p to the shape (0 inside).
float DistanceToPoint(const WorldShape& s, Vector3 p);

// First entry of the ray (unit direction) into the shape within maxDistance. A ray that
// starts inside the shape does not hit it.
bool Raycast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, RayResult& out);
// First contact of a sphere of `radius` moved from origin along dir. A sphere that already
// overlaps the shape at the start does not hit it. The result's point lies on the shape.
bool SphereCast(const WorldShape& s, Vector3 origin, float radius, Vector3 dir, float maxDistance, RayResult& out);

// Whether two shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);
bool OverlapSphere(const WorldShape& s, Vector3 center, float radius);

// Squared distance between the segments p0-p1 and q0-q1.
float SegmentSegmentDistanceSq(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1);
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p);

}  // namespace engine::physics_detail
