#include "engine/render/Light.h"

#include "engine/Registry.h"

namespace engine {

void Light::Fields(Archive& ar) {
  // "type" is the component's own key in a document, so the light's kind is stored apart.
  int t = static_cast<int>(type);
  ar("lightType", t);
  type = static_cast<LightType>(t);
  ar("color", color);
  ar("intensity", intensity);
}

ENGINE_REGISTER_COMPONENT(Light)

}  // namespace engine
