/*
 * Registers the collider marker, whose data and archive field are in its header.
 */
#include "room/shop/ShopRayTargetObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ShopRayTargetObject)
