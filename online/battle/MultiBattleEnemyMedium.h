#pragma once
// The fleeing ghost: turns away from the nearest player it senses and flies off.
#include "engine/Enum.h"
#include "online/battle/MultiBattleEnemyBase.h"

#define MULTI_BATTLE_ENEMY_MEDIUM_STATE_MEMBERS(X) X(STAND, 0) X(ESCAPE, 1) X(SLOW, 2) X(STUN, 3)
ENGINE_ENUM(MultiBattleEnemyMediumState, int, MULTI_BATTLE_ENEMY_MEDIUM_STATE_MEMBERS)

class MultiBattleEnemyMedium : public MultiBattleEnemyBase<MultiBattleEnemyMedium, MultiBattleEnemyMediumState> {
 public:
  using StateStand = MultiBattleEnemyBase::StateStand;
  class StateEscape;
  using StateSlow = MultiBattleEnemyBase::StateSlow;
  using StateStan = MultiBattleEnemyBase::StateStan;

  MultiBattleEnemyMedium() { moveSpeedMax = 15; }
  void Init(PlayerListRef list) override;

  // Inside the shared states, once the target is chosen: standing starts the escape from a
  // sensed target; slowed, it flees a sensed target without a nearness test.
  void StandStep();
  void SlowStep();
};
