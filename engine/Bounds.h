/*
 * Keeps a box as center and half-size and derives its corners on demand, so growing it rebuilds
 * both fields.
 */
#pragma once
// An axis-aligned box in world or local space.
#include "engine/Math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // Points exactly on a face count as inside.
  bool Contains(Vector3 p) const {
    Vector3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
  }
  void Encapsulate(Vector3 p) {
    // Both corners are taken before center changes, as they derive from it: x from -1 to 1 with
    // p.x 3 gives center 1, extent 2.
    Vector3 a = Vector3::Min(min(), p), b = Vector3::Max(max(), p);
    center = (a + b) * 0.5f;
    extents = (b - a) * 0.5f;
  }
};

}  // namespace engine
