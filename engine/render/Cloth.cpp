/*
 * Resetting a cloth counts the call and stamps the current frame; Fields stores the settings but
 * neither of those records.
 */
#include "engine/render/Cloth.h"

#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

void Cloth::ResetSimulation() {
  ++resetCount_;
  lastResetFrame_ = Time::frameCount();
}

void Cloth::Fields(Archive& ar) {
  ar("useGravity", useGravity);
  ar("damping", damping);
  ar("externalAcceleration", externalAcceleration);
}

ENGINE_REGISTER_COMPONENT(Cloth)

}  // namespace engine
