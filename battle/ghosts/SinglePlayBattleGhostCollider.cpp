/*
 * Registers the ghost's hit collider and archives its kind, passing the enum through an int.
 */
#include "battle/ghosts/SinglePlayBattleGhostCollider.h"

#include "engine/Registry.h"

void SinglePlayBattleGhostCollider::Fields(engine::Archive& ar) {
  int type = static_cast<int>(ghostType);
  ar("ghostType", type);
  if (ar.reading()) ghostType = static_cast<BattleGhostType>(type);
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleGhostCollider)
