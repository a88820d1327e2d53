/*
 * Registers the gallery as a component; its behaviour is inherited from BaseRoomObject.
 */
#include "room/myroom/GalleryObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(GalleryObject)
