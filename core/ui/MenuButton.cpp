/*
 * Registers MenuButton with the engine; its accessors and fields are inline in the header.
 */
#include "core/ui/MenuButton.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MenuButton)
