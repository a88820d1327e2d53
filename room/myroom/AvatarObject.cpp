/*
 * Registers the avatar corner as a component; its behaviour is inherited from BaseRoomObject.
 */
#include "room/myroom/AvatarObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(AvatarObject)
