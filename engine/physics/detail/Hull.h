#pragma once
// A convex body in world space made from a mesh's positions and triangles (the triangles
// are taken as its faces, so the mesh must be convex, as a trigger's mesh collider has to be):
// distances, rays and overlaps against it. Faces of no area are left out; a body with no
// volume (a mesh scaled flat on an axis) touches nothing.
#include <vector>

#include "engine/Bounds.h"
#include "engine/Math.h"

namespace engine::physics_detail {

class ConvexHull {
 public:
  struct Face {
    Vector3 a{}, b{}, c{};
    Vector3 normal{};  // outward, unit length
    float offset = 0;  // normal · a
  };

  // `triangles` holds three indices into `points` per face; out-of-range triangles are skipped.
  ConvexHull(std::vector<Vector3> points, const std::vector<int>& triangles);

  bool Solid() const { return solid_; }
  const std::vector<Vector3>& Points() const { return points_; }
  const std::vector<Face>& Faces() const { return faces_; }
  Bounds WorldBounds() const;

  bool Contains(Vector3 p) const;
  // The point of the body nearest to p (p itself inside; without volume, its nearest position).
  Vector3 ClosestPoint(Vector3 p) const;
  // Distance from p to the body (0 inside; infinite without volume).
  float DistanceToPoint(Vector3 p) const;
  // Distance from the segment to the body (0 when it goes through it).
  float DistanceToSegment(Vector3 p0, Vector3 p1) const;
  // First entry of the ray into the body; a ray starting inside does not hit it.
  bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, float& t, Vector3& normal) const;
  // Whether two convex bodies share a point (separating axes: faces of both, edge pairs).
  bool Overlaps(const ConvexHull& other) const;

 private:
  // Clips the segment o + d·t, t in [t0, t1], to the body; false when nothing is left.
  bool Clip(Vector3 o, Vector3 d, float& t0, float& t1, Vector3* entryNormal) const;
  std::vector<Vector3> EdgeDirections() const;

  std::vector<Vector3> points_;
  std::vector<Face> faces_;
  bool solid_ = false;
};

}  // namespace engine::physics_detail
