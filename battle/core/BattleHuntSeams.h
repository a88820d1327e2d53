#pragma once
// What the stage battle needs of the hunt's parts that live beside it in battle/ghosts and
// the lock-on weapons: the ghost manager, the ghosts' hit colliders, the kill board, the
// lock-on markers and the auto-aim and homing bullet managers. Each of those components
// derives from engine::Component and from its interface here; the battle manager and the
// plain bullets find them by interface (flight/move/FlightLookup.h), so a stage without
// them (every race) simply has none.
#include <vector>

#include "battle/core/BattleSkillTotalling.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
class SinglePlayBattleManager;
class MagicGageManager;
class SingleRacePartner;

// The ghost kinds (SinglePlayBattleGhostManager::GhostType).
enum class BattleGhostType : int { BOSS = 0, FOLLOW = 1, ESCAPE = 2 };

// A ghost's hit collider (SinglePlayBattleGhostCollider): what a bullet touches.
class BattleGhostTarget {
 public:
  virtual ~BattleGhostTarget() = default;
};

// The ghost manager of a hunt stage (SinglePlayBattleGhostManager).
class BattleGhostField {
 public:
  // The boss is ghost 1.
  static constexpr int kBossGhostID = 1;

  virtual ~BattleGhostField() = default;
  virtual void Init(SinglePlayBattleManager* battleManager, engine::GameObject* player) = 0;
  // Every ghost object of the pools.
  virtual std::vector<engine::Ref<engine::GameObject>> AllGhostList() const = 0;
  virtual void GameStart() = 0;
  virtual void GameEnd() = 0;
  virtual void PlayerWarpStart() = 0;
  virtual void PlayerWarpEnd() = 0;
  virtual engine::Vector3 GetGhostPositionByID(int id) const = 0;
  // The ghost pacer's object (the debug observe camera follows it).
  virtual engine::GameObject* GhostPacerObject() const = 0;
  // A bullet touched this ghost collider: kills and counts it unless it is the boss.
  virtual void BulletHitsGhost(BattleGhostTarget& ghostCollider) = 0;
};

// The kill board (SinglePlayHuntUI).
class BattleKillBoard {
 public:
  virtual ~BattleKillBoard() = default;
  virtual void Init() = 0;
  virtual void GameEnd() = 0;
  // The board's normal and rare counters (textNormalGhostKills, textRareGhostKills).
  virtual void ShowNormalGhostKills(int kills) = 0;
  virtual void ShowRareGhostKills(int kills) = 0;
};

// The lock-on markers (SinglePlayBattleLockOnMarkerManager).
class BattleLockOnMarkers {
 public:
  virtual ~BattleLockOnMarkers() = default;
  // Takes the values into its fields, builds its pool (PutAllLockOnMarker) and sets isInit.
  virtual void Setup(float lockOnMarkerTime, engine::GameObject* player, SinglePlayBattleManager* battleManager,
                     BattleGhostField* ghostManager, engine::GameObject* mainCamera) = 0;
  virtual void SetGameStart() = 0;
  virtual void SetGameEnd() = 0;
};

// What a lock-on weapon is given at set-up.
struct BattleLockOnWeaponSetup {
  TotallingOfBattleSkillStruct totals;
  float lockOnAngle = 0;
  float lockOnRange = 0;
  float autoAimBulletMoveSpeedAcceleration = 0;
  SinglePlayBattleManager* battleManager = nullptr;
  BattleGhostField* ghostManager = nullptr;
  MagicGageManager* magicGageManager = nullptr;
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  BattleLockOnMarkers* lockOnMarkerManager = nullptr;
  SingleRacePartner* partnerOfPlayer = nullptr;
};

// The auto-aim and homing bullet managers (SinglePlayBattleAutoAimBulletManager,
// SinglePlayBattleHomingBulletManager).
class BattleLockOnWeapon {
 public:
  virtual ~BattleLockOnWeapon() = default;
  // 1 auto-aim, 2 homing (the battle manager's BulletType).
  virtual int WeaponBulletType() const = 0;
  // The weapon's own set-up and Init with the values it reads.
  virtual void Setup(const BattleLockOnWeaponSetup& setup) = 0;
  virtual void GameStart() = 0;
  // Stops the weapon; the homing weapon also deletes its bullets.
  virtual void GameEnd() = 0;
  virtual bool IsReadyToFire() const = 0;
  virtual void LockOn(bool isPartner) = 0;
};
