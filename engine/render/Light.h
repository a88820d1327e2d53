#pragma once
// Scene lights as data: kind, colour and intensity; a light shines along its object's
// forward direction.
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;

  void Fields(Archive& ar) override;
};

}  // namespace engine
