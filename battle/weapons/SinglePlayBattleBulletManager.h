#pragma once
// The plain wand weapon of every race and of hunts whose skills leave the weapon plain: a
// pool of bullets made at set-up, a fan of them fired from the wand tip while the
// dominant-hand trigger is held and the weapon is ready, all but the parked ones moved by
// one parallel transform job per frame and idle ones parked far away. On hunts it also fires the
// partner's shots from the partner towards the boss.
#include <vector>

#include "battle/core/BattleHuntSeams.h"
#include "battle/core/BattleSkillTotalling.h"
#include "battle/weapons/SinglePlayBattleBullet.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"
#include "flight/move/FlightLookup.h"

class DealMagicEffectManager;
class MagicGageManager;
class SingleRacePartner;
class SinglePlayBattleManager;

class SinglePlayBattleBulletManager : public engine::Component, public SingleRaceUpdateObject {
 public:
  using BulletStruct = SinglePlayBattleBullet::BulletStruct;
  using BulletState = SinglePlayBattleBullet::BulletState;

  static constexpr const char* kWandName = "SM_Wand";
  static constexpr float kFanDistance = 10.0f;
  static constexpr float kSoundVolume = 0.5f;
  static constexpr float kReadyVibrationSeconds = 0.05f;
  static constexpr float kFireVibrationSeconds = 0.02f;

  // ---- peers given to Init ----
  engine::Ref<SinglePlayBattleManager> battleManager;
  InterfaceRef<BattleGhostField> ghostManager;
  engine::Ref<MagicGageManager> magicGageManager;  // kept, not read
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  engine::Ref<SingleRacePartner> partnerOfPlayer;

  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;

  engine::Ref<engine::GameObject> wand;
  float DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP = 0.5f;
  // ---- designers' settings ----
  engine::PrefabRef bulletPrefab;
  int bulletNum = 60;

  // ---- the pool, in pool order ----
  std::vector<BulletStruct> bulletStructArray;
  engine::TransformAccessArray bulletTransformAccessArray;
  std::vector<engine::Ref<SinglePlayBattleBullet>> battleBulletArray;

  // ---- the weapon (from the battle-skill totals) ----
  float bulletSpeed = 120.0f;
  float bulletSize = 1.0f;
  float bulletFireInterval = 0.3f;
  int numOfBulletFire = 1;
  float bulletFireAngle = 6.0f;
  bool isReadyToFire = false;
  float elapseTimeSinceFireBullet = 0;

  // ---- the two fans ----
  engine::Ref<engine::GameObject> fireBulletPositionObject;
  std::vector<engine::Ref<engine::GameObject>> fireBulletNodeArray;
  std::vector<engine::Vector3> fireDirectionArray;
  engine::Ref<engine::GameObject> partnerFireBulletPointObject;
  engine::Ref<engine::GameObject> partnerFireBulletObjectToAim;
  engine::Ref<engine::GameObject> fireBulletPositionObjectOfPartner;
  std::vector<engine::Ref<engine::GameObject>> partnerFireBulletNodeArray;

  engine::JobHandle jobHandle;

  void SetExternalParameter(const TotallingOfBattleSkillStruct& totals);
  void Init(SinglePlayBattleManager* battleManager, InterfaceRef<BattleGhostField> ghostManager,
            MagicGageManager* magicGageManager, DealMagicEffectManager* dealMagicEffectManager,
            SingleRacePartner* partnerOfPlayer);
  void GameStart();
  void GameEnd();
  void RaceSceneUpdate() override;
  void FireBullet(bool isPartner);
  void BulletDelete(SinglePlayBattleBullet& bullet);
  void ALLBulletDelete();

  // The fan's point positions in the aim object's frame: n points on a circle of radius
  // 10·sin(A/2) about the aim axis, 10·cos(A/2) ahead; one point lies on the axis.
  static std::vector<engine::Vector3> FanPointLocalPositions(int numOfBulletFire, float bulletFireAngle);
  // Number of bullets flying now, and whether the bullet of a pool index flies.
  int FlyingBulletCount() const;
  bool IsFlying(int id) const;

  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;
  // Told by a pooled bullet when its look is shown or hidden.
  void BulletEffectShown(int id, bool shown);

 private:
  struct BulletJob {
    BulletStruct* bullets = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
  void BuildFan(engine::GameObject* aimObject, bool isPartner);
  void RunJob(float deltaTime);
  void HideParkedEffects();
  void Vibrate(int preset, float seconds);
  // The bullets this frame's job runs over (all but the parked ones).
  std::vector<int> busy_;
  // Per pool index: the bullet's look is shown (what its isAppereEffect says), so that hiding
  // the parked ones' looks reads only the bullets that show one.
  std::vector<unsigned char> effectShown_;
};
