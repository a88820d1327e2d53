/*
 * Registers the empty component with the engine so that scenes can hold it.
 */
#include "debug/tools/TestItem.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TestItem)
