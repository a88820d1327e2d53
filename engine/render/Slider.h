#pragma once
// A gauge of the interface: a value shown between a minimum and a maximum.
#include "engine/Archive.h"
#include "engine/Component.h"

namespace engine {

class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  // Kept within [minValue, maxValue].
  float value() const { return value_; }
  void SetValue(float v);
  // The value's share of the range, 0 to 1.
  float normalizedValue() const;

  void Fields(Archive& ar) override;

 private:
  float value_ = 0.0f;
};

}  // namespace engine
