/*
 * Registers the plain mascot base as a component; it adds no behaviour.
 */
#include "room/quib/BaseQuibController.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(BaseQuibController)
