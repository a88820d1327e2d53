/*
 * Registers the auto-aim bullet as a component; its behaviour is inherited.
 */
#include "battle/ghosts/SinglePlayBattleAutoAimBullet.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(SinglePlayBattleAutoAimBullet)
