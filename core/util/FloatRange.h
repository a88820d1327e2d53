/*
 * Holds two bounds beside their limits and clamp flags; random values are drawn from the bounds
 * alone.
 */
#pragma once
#include <algorithm>

#include "engine/Archive.h"
#include "engine/Random.h"

struct FloatRange {
  float min = 0;
  float max = 0;
  float minLimit = 0;
  float maxLimit = 0;
  bool clampMin = false;
  bool clampMax = false;

  FloatRange() = default;
  /* min and max stay 0 whatever the limits; a maxLimit below minLimit is raised, so (5, 2) stores
     5 and 5. */
  FloatRange(float minLimit_, float maxLimit_, bool clampMin_, bool clampMax_)
      : minLimit(minLimit_), maxLimit(std::max(minLimit_, maxLimit_)), clampMin(clampMin_), clampMax(clampMax_) {}

  float Range() const { return max - min; }
  float RandomRange() const { return engine::Random::Range(min, max); }
};

void to_json(engine::Json& j, const FloatRange& r);
void from_json(const engine::Json& j, FloatRange& r);
