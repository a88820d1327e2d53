/*
 * Only registers the board's collider marker; the class itself just holds data.
 */
#include "room/customize/BroomCustomizationObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(BroomCustomizationObject)
