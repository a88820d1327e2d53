/*
 * Registers the marker component with the engine, by its class name.
 */
#include "debug/console/OriginalDebugConsoleOptions.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(OriginalDebugConsoleOptions)
