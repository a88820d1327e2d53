/*
 * Only registers the accessory template table; its lookups are inline in the class.
 */
#include "room/broomview/ModInstantiateHelper.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ModInstantiateHelper)
