/*
 * Registers the component; its methods are defined inline in the class.
 */
#include "room/avatar/AvatarSelectManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(AvatarSelectManager)
