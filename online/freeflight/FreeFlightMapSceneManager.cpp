/*
 * Registers the component, whose scene hooks are all empty inline bodies.
 */
#include "online/freeflight/FreeFlightMapSceneManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(FreeFlightMapSceneManager)
