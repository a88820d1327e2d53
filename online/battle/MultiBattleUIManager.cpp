/*
 * Registers the component with the engine so that scenes can carry it.
 */
#include "online/battle/MultiBattleUIManager.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MultiBattleUIManager)
