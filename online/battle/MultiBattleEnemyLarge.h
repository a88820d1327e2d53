#pragma once
// The chasing ghost: turns towards the nearest player, flies after it and stops close by.
#include "engine/Enum.h"
#include "online/battle/MultiBattleEnemyBase.h"

#define MULTI_BATTLE_ENEMY_LARGE_STATE_MEMBERS(X) X(STAND, 0) X(FOLLOW, 1) X(SLOW, 2) X(STUN, 3)
ENGINE_ENUM(MultiBattleEnemyLargeState, int, MULTI_BATTLE_ENEMY_LARGE_STATE_MEMBERS)

class MultiBattleEnemyLarge : public MultiBattleEnemyBase<MultiBattleEnemyLarge, MultiBattleEnemyLargeState> {
 public:
  using StateStand = MultiBattleEnemyBase::StateStand;
  class StateFollow;
  using StateSlow = MultiBattleEnemyBase::StateSlow;
  using StateStan = MultiBattleEnemyBase::StateStan;

  MultiBattleEnemyLarge() { moveSpeedMax = 10; }
  void Init(PlayerListRef list) override;

  // Inside the shared states, once the target is chosen: standing faces a sensed target and
  // follows it when it is not near; slowed, it chases as when following and stands when near.
  void StandStep();
  void SlowStep();
};
