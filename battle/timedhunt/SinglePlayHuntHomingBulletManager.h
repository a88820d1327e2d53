#pragma once
// The timed hunt's homing lock-on weapon: on a swing after the grip locked on, one bullet
// per locked ghost bursts out of the wand in a random direction and steers onto it.
#include <vector>

#include "battle/timedhunt/SinglePlayHuntHomingBullet.h"
#include "battle/timedhunt/SinglePlayHuntLockOnWeapon.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntHomingBulletManager : public SinglePlayHuntLockOnWeapon {
 public:
  using HomingBulletStruct = SinglePlayHuntHomingBullet::HomingBulletStruct;
  using HomingBulletState = SinglePlayHuntHomingBullet::HomingBulletState;

  static constexpr float kBurstAngle = 60.0f;

  // ---- designers' settings ----
  engine::PrefabRef homingBulletPrefab;
  int homingBulletNum = 50;
  float homingBulletInitialSpeed = 50;
  float moveSpeedMax = 50;
  float moveSpeedAcceleration = 200;
  float moveSpeedDeceleration = 1;  // copied, not read

  std::vector<HomingBulletStruct> homingBulletStructArray;
  engine::TransformAccessArray homingBulletTransformAccessArray;
  std::vector<engine::Ref<SinglePlayHuntHomingBullet>> homingBulletArray;
  engine::JobHandle jobHandle;

  void Init(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts, MagicGageManager* gauge,
            const std::vector<engine::Ref<engine::GameObject>>& allGhostList,
            SinglePlayHuntLockOnMarkerManager* markers);
  void FireHomingBulletToLockOnGhost();
  void FireHomingBullet(engine::GameObject* ghost);
  void HomingBulletDelete(SinglePlayHuntHomingBullet& bullet);
  bool IsFlying(int id) const;
  int FlyingBulletCount() const;

  void Update() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 protected:
  void FireAtLockOnList() override { FireHomingBulletToLockOnGhost(); }

 private:
  struct BulletJob {
    HomingBulletStruct* bullets = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& t) const {
      SinglePlayHuntHomingBullet::HomingBulletTransformUpdate(bullets[index], t, deltaTime);
    }
  };
};
