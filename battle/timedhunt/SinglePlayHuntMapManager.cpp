/*
 * Registers the component; its whole behaviour stands in the header.
 */
#include "battle/timedhunt/SinglePlayHuntMapManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SinglePlayHuntMapManager)
