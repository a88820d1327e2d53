#include "engine/render/Light.h"

#include "engine/Registry.h"

namespace engine {

void Light::Fields(Archive& ar) {
  int t = static_cast<int>(type);
  ar("type", t);
  type = static_cast<LightType>(t);
  ar("color", color);
  ar("intensity", intensity);
}

ENGINE_REGISTER_COMPONENT(Light)

}  // namespace engine
