/*
 * Registers the component with the engine; the hit test is inline in the header.
 */
#include "core/ui/IgnoreUiRaycastWhenInactive.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(IgnoreUiRaycastWhenInactive)
