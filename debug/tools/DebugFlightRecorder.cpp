/*
 * Registers the component, which adds no behaviour of its own.
 */
#include "debug/tools/DebugFlightRecorder.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(DebugFlightRecorder)
