#pragma once
// A 3-vector as a recorded flight stores it.
#include "engine/Math.h"

struct SerializeVector3 {
  float x{};
  float y{};
  float z{};

  SerializeVector3() = default;
  explicit SerializeVector3(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  engine::Vector3 ToVector3() const { return {x, y, z}; }
};
