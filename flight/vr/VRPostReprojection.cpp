/*
 * Registers the component type with the engine; its one field is serialized in the header.
 */
#include "flight/vr/VRPostReprojection.h"

#include "engine/Registry.h"

namespace Korvex::PSVR {
ENGINE_REGISTER_COMPONENT(VRPostReprojection)
}  // namespace Korvex::PSVR
