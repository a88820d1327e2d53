#pragma once
#include "engine/Math.h"

class Vector3Extensions {
 public:
  // (x, 0, z) normalised; a vertical or zero vector gives zero.
  static engine::Vector3 GetHorizontalDirection(engine::Vector3 v) {
    _cashed = {v.x, 0.0f, v.z};
    return _cashed.normalized();
  }

 private:
  static inline engine::Vector3 _cashed{};
};
