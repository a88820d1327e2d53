/*
 * An interface kept apart from the component class, so that callers can handle a ghost without
 * naming the template it is built from; EnemySyncController finds it by casting the components
 * beside it.
 */
#pragma once
// What the scene manager, a ghost's networked part and the partner reach of a ghost of either
// kind.
#include <vector>

#include "engine/Object.h"
#include "online/battle/PlayerListRef.h"

namespace engine {
class GameObject;
}
class PlayerSyncController;

// The number goes to ScoreKill as a plain int when a kill is counted, so renumbering a kind
// changes what is reported.
#define MULTI_BATTLE_ENEMY_TYPE_MEMBERS(X) X(Large, 0) X(Medium, 1) X(Small, 2)
#include "engine/Enum.h"
ENGINE_ENUM(MultiBattleEnemyType, int, MULTI_BATTLE_ENEMY_TYPE_MEMBERS)

class MultiBattleEnemy {
 public:
  virtual ~MultiBattleEnemy() = default;
  virtual MultiBattleEnemyType EnemyType() const = 0;
  virtual bool IsMineInNetworkView() const = 0;
  virtual void SetIsMineInNetworkView(bool mine) = 0;
  virtual void Init(PlayerListRef playerSyncControllerList) = 0;
  virtual engine::GameObject* enemy() const = 0;
  virtual void ReceiveSlow(float slowDurationTimeNum, float buffMaxSpeedFactor) = 0;
  virtual void ReceiveStun(float stanDurationTimeNum) = 0;
  virtual bool isSlowEffectIsActive() const = 0;
  virtual void SetSlowEffectIsActive(bool on) = 0;
  virtual bool isStunEffectIsActive() const = 0;
  virtual void SetStunEffectIsActive(bool on) = 0;
  virtual bool isDead() const = 0;
  virtual void SetDead(bool dead) = 0;
};
