/*
 * Registers the empty talk child-scene manager under its name without the namespace.
 */
#include "story/talk/AdventurePartManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT_AS(Talk::AdventurePartManager, AdventurePartManager)
