/*
 * Registers the component type with the engine; it adds no behaviour.
 */
#include "flight/vr/PlayStationControllerInput.h"

#include "engine/Registry.h"

namespace Korvex::PSVR {
ENGINE_REGISTER_COMPONENT(PlayStationControllerInput)
}  // namespace Korvex::PSVR
