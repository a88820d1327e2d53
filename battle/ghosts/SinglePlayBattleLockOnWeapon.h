#pragma once
// What the stage hunt's two lock-on weapons (auto-aim and homing bullets) share: while the
// weapon is ready and the dominant-hand trigger is held it locks on to the nearest ghosts in
// view, shows their markers and sends one bullet to each; the partner's lock-on fires without
// markers and without touching the ready flag. The pool is made at set-up, moved by one
// parallel transform job per frame, and idle bullets are parked far away.
#include <vector>

#include "battle/core/BattleHuntSeams.h"
#include "battle/core/BattleSkillTotalling.h"
#include "battle/ghosts/LockOnGhostQueries.h"
#include "battle/ghosts/SinglePlayBattleLockOnBullet.h"
#include "battle/weapons/BulletPool.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/jobs/TransformAccess.h"
#include "flight/move/FlightLookup.h"

class InputManager;
class MagicGageManager;
class SingleRacePartner;
class SinglePlayBattleLockOnMarkerManager;

class SinglePlayBattleLockOnWeapon : public engine::Component,
                                     public SingleRaceUpdateObject,
                                     public BattleLockOnWeapon {
 public:
  using LockOnBulletStruct = SinglePlayBattleLockOnBullet::LockOnBulletStruct;
  using LockOnBulletState = SinglePlayBattleLockOnBullet::LockOnBulletState;

  static constexpr const char* kWandName = "SM_Wand";
  static constexpr float kSoundVolume = 0.5f;

  engine::Ref<InputManager> inputManager;
  engine::Ref<SinglePlayBattleManager> battleManager;
  InterfaceRef<BattleGhostField> ghostManager;
  LockOnGhostQueries ghosts;
  engine::Ref<SinglePlayBattleLockOnMarkerManager> lockOnMarkerManager;
  engine::Ref<MagicGageManager> magicGageManager;  // kept, not read
  engine::Ref<SingleRacePartner> partnerOfPlayer;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> wand;
  engine::Ref<engine::GameObject> cameraObject;

  // ---- designers' settings ----
  engine::PrefabRef bulletPrefab;
  int bulletNum = 50;

  // ---- the pool, in pool order ----
  std::vector<LockOnBulletStruct> bulletStructArray;
  engine::TransformAccessArray bulletTransformAccessArray;
  std::vector<engine::Ref<SinglePlayBattleLockOnBullet>> bulletArray;
  engine::JobHandle jobHandle;

  // ---- the weapon ----
  float moveSpeedMax = 120;
  float bulletSize = 1;
  float moveSpeedAcceleration = 1;
  float moveSpeedDeceleration = 0.1f;
  bool isReadyToFire = false;
  float fireIntervalTime = 0.3f;
  float elapsedTimeSinceFire = 0;

  // ---- the selection ----
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  float lockOnAngle = 0;
  float lockOnRange = 0;
  int upperLimitForLockOn = 0;
  std::vector<engine::Ref<engine::GameObject>> enemyInCameraList;
  std::vector<engine::Ref<engine::GameObject>> enemyInLockOnAreaList;
  std::vector<engine::Ref<engine::GameObject>> targetList;  // created, not read

  // ---- BattleLockOnWeapon ----
  void Setup(const BattleLockOnWeaponSetup& setup) override;
  void GameStart() override { isGameStart = true; }
  void GameEnd() override;
  bool IsReadyToFire() const override { return isReadyToFire; }
  void LockOn(bool isPartner) override { LockOnTargets(isPartner); }

  void SetExternalParameter(const TotallingOfBattleSkillStruct& totals, float lockOnAngle, float lockOnRange);
  // Stores the peers, takes the input state, the wand and the head camera, builds the pool.
  void InitWeapon(SinglePlayBattleManager* battleManager, BattleGhostField* ghostManager, MagicGageManager* gauge,
                  const std::vector<engine::Ref<engine::GameObject>>& allGhostList, BattleLockOnMarkers* markers,
                  SingleRacePartner* partner);
  // Selects the targets; false when there are none (or the battle is over). The partner's
  // lock-on fires at once; the player's shows the markers.
  bool LockOnTargets(bool isPartner);
  void UpdateLockOn(float deltaTime);
  void GetEnemyInLockOnArea();
  void GetEnemyInCamera();
  bool IsGhostInLockOnArea(engine::GameObject* ghost) const;
  float AngleToTargetPositionFromOwnDirection(engine::Vector3 target, const engine::Transform& own) const;
  // One bullet at each locked ghost in order, then the shot's sound when there were any.
  void FireBulletToLockOnGhost(bool isPartner);
  void FireBulletAt(engine::GameObject* ghost, bool isPartner);
  void BulletDelete(SinglePlayBattleLockOnBullet& bullet);
  void ALLBulletDelete();
  bool isPressTheGrip() const;
  void EndLockOn();
  bool IsFlying(int id) const;
  int FlyingBulletCount() const;

  void RaceSceneUpdate() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 protected:
  // The new bullet's velocity and its job step differ between the two weapons.
  virtual engine::Vector3 LaunchVelocity(engine::Vector3 ghostPosition) = 0;
  virtual bool IsHoming() const = 0;
  virtual const char* OwnerName() const = 0;
  // Builds the pool with the weapon's own bullet component.
  virtual void BuildPool() = 0;
  // The pool's records as set-up makes them.
  LockOnBulletStruct MakeRecord(int index) const;
  template <class Piece>
  void BuildPoolOf() {
    const float parked = SinglePlayBattleLockOnBullet::kParkedCoordinate;
    std::vector<engine::Ref<Piece>> pieces;
    BulletPool<LockOnBulletStruct, Piece>::Build(
        OwnerName(), bulletPrefab, bulletNum, {parked, parked, parked}, bulletSize, bulletStructArray,
        bulletTransformAccessArray, pieces, [this](int i) { return MakeRecord(i); },
        [this](Piece& b, int i) { b.Init(i, this, ghostManager); });
    bulletArray.assign(pieces.begin(), pieces.end());
  }

 private:
  struct BulletJob {
    LockOnBulletStruct* bullets = nullptr;
    float deltaTime = 0;
    bool homing = false;
    void Execute(int index, engine::TransformAccess& t) const {
      if (homing) SinglePlayBattleLockOnBullet::HomingBulletTransformUpdate(bullets[index], t, deltaTime);
      else SinglePlayBattleLockOnBullet::AutoAimBulletTransformUpdate(bullets[index], t, deltaTime);
    }
  };
  void RunJob(float deltaTime);
  void HideParkedEffects();
};
