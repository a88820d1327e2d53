#pragma once
#include "engine/Math.h"

class RotationChange {
 public:
  // Euler angles with each angle above 180 lowered by 360, so they read around zero.
  static engine::Vector3 RotationChange180(const engine::Quaternion& q) {
    engine::Vector3 e = q.eulerAngles();
    auto fold = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    return {fold(e.x), fold(e.y), fold(e.z)};
  }
};
