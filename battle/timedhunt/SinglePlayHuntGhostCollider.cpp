/*
 * Registers the component that tells which kind a ghost counts as.
 */
#include "battle/timedhunt/SinglePlayHuntGhostCollider.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SinglePlayHuntGhostCollider)
