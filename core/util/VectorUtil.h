/*
 * Packs a rectangle into a vector as x, y, width, height.
 */
#pragma once
#include "engine/Math.h"

class VectorUtil {
 public:
  static engine::Vector4 ToVector(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }
};
