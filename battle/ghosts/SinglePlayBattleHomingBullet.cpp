/*
 * Registers the homing bullet component, whose behaviour is all inherited, with the engine.
 */
#include "battle/ghosts/SinglePlayBattleHomingBullet.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SinglePlayBattleHomingBullet)
