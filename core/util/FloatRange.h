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
  FloatRange(float minLimit_, float maxLimit_, bool clampMin_, bool clampMax_)
      : minLimit(minLimit_), maxLimit(std::max(minLimit_, maxLimit_)), clampMin(clampMin_), clampMax(clampMax_) {}

  float Range() const { return max - min; }
  float RandomRange() const { return engine::Random::Range(min, max); }
};

inline void to_json(engine::Json& j, const FloatRange& r) {
  j = engine::Json{{"min", r.min}, {"max", r.max}, {"minLimit", r.minLimit}, {"maxLimit", r.maxLimit},
                   {"clampMin", r.clampMin}, {"clampMax", r.clampMax}};
}
inline void from_json(const engine::Json& j, FloatRange& r) {
  r.min = j.value("min", r.min);
  r.max = j.value("max", r.max);
  r.minLimit = j.value("minLimit", r.minLimit);
  r.maxLimit = j.value("maxLimit", r.maxLimit);
  r.clampMin = j.value("clampMin", r.clampMin);
  r.clampMax = j.value("clampMax", r.clampMax);
}
