/*
 * Stores a FloatRange as a JSON object with one key per field.
 */
#include "core/util/FloatRange.h"

#include <nlohmann/json.hpp>

void to_json(engine::Json& j, const FloatRange& r) {
  j = engine::Json{{"min", r.min}, {"max", r.max}, {"minLimit", r.minLimit}, {"maxLimit", r.maxLimit},
                   {"clampMin", r.clampMin}, {"clampMax", r.clampMax}};
}
void from_json(const engine::Json& j, FloatRange& r) {
  // A missing key keeps the value r already holds, so a partial object changes only the fields it
  // names.
  r.min = j.value("min", r.min);
  r.max = j.value("max", r.max);
  r.minLimit = j.value("minLimit", r.minLimit);
  r.maxLimit = j.value("maxLimit", r.maxLimit);
  r.clampMin = j.value("clampMin", r.clampMin);
  r.clampMax = j.value("clampMax", r.clampMax);
}
