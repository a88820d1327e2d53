/*
 * Keeps a gauge's value inside its limits; direct sets and archive loads both pass through
 * SetValue.
 */
#include "engine/render/Slider.h"

#include "engine/Math.h"
#include "engine/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider)

void Slider::SetValue(float v) { value_ = Mathf::Clamp(v, minValue, maxValue < minValue ? minValue : maxValue); }

// An empty or inverted range gives 0 instead of a division by zero.
float Slider::normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f; }

void Slider::Fields(Archive& ar) {
  ar("minValue", minValue);
  ar("maxValue", maxValue);
  float v = value_;
  ar("value", v);
  // Runs after both limits are read, so the value is clamped to the loaded range.
  if (ar.reading()) SetValue(v);
}

}  // namespace engine
