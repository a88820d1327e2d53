#pragma once
// The chasing ghost: turns towards the nearest player, flies after it and stops close by.
#include "engine/Enum.h"
#include "online/battle/MultiBattleEnemyBase.h"

#define MULTI_BATTLE_ENEMY_LARGE_STATE_MEMBERS(X) X(STAND, 0) X(FOLLOW, 1) X(SLOW, 2) X(STUN, 3)
ENGINE_ENUM(MultiBattleEnemyLargeState, int, MULTI_BATTLE_ENEMY_LARGE_STATE_MEMBERS)

class MultiBattleEnemyLarge : public MultiBattleEnemyBase<MultiBattleEnemyLarge, MultiBattleEnemyLargeState> {
 public:
  class StateStand;
  class StateFollow;
  class StateSlow;
  class StateStan;

  MultiBattleEnemyLarge() { moveSpeedMax = 10; }
  void Init(std::vector<engine::Ref<PlayerSyncController>>* list) override;
};
