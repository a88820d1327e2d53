/*
 * Registers the scroll component, whose whole behaviour is inline in its header.
 */
#include "room/shop/ShopListViewScroller.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ShopListViewScroller)
