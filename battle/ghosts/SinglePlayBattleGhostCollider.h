#pragma once
// On a hunt ghost's hit-collider object (the direct child "SinglePlayHuntGhostCollider" of
// the ghost): the kind a kill counts as. The ghost manager writes it at set-up.
#include "battle/core/BattleHuntSeams.h"
#include "engine/Archive.h"
#include "engine/Component.h"

class SinglePlayBattleGhostCollider : public engine::Component, public BattleGhostTarget {
 public:
  BattleGhostType ghostType = BattleGhostType::FOLLOW;
  void Fields(engine::Archive& ar) override;
};
