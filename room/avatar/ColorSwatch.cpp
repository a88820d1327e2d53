/*
 * Registers ColorSwatch with the engine; its behaviour is inline in the header.
 */
#include "room/avatar/ColorSwatch.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ColorSwatch)
