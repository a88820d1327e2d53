/*
 * Registers a component that carries data and has no behaviour.
 */
#include "room/map/PinReplaceService.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(PinReplaceService)
