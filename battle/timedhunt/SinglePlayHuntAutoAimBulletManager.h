/*
 * Declares the pool and plugs it into the lock-on base class, which reaches the shots through
 * FireAtLockOnList. The job walks the transform array and uses the same index to pick a record.
 */
#pragma once
// The timed hunt's auto-aim lock-on weapon: on a swing after the grip locked on, one bullet
// flies straight from the wand at each locked ghost.
#include <vector>

#include "battle/timedhunt/SinglePlayHuntAutoAimBullet.h"
#include "battle/timedhunt/SinglePlayHuntLockOnWeapon.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntAutoAimBulletManager : public SinglePlayHuntLockOnWeapon {
 public:
  using AutoAimBulletStruct = SinglePlayHuntAutoAimBullet::AutoAimBulletStruct;
  using AutoAimBulletState = SinglePlayHuntAutoAimBullet::AutoAimBulletState;

  // ---- designers' settings ----
  engine::PrefabRef autoAimBulletPrefab;
  // Also the limit on bullets in the air at once.
  int autoAimBulletNum = 50;
  // Read at launch, so a change does not affect bullets already flying.
  float autoAimBulletSpeed = 30;

  // Entry i here, in the transform array and in the component array is the same bullet; reordering
  // one alone would move the wrong object.
  std::vector<AutoAimBulletStruct> autoAimBulletStructArray;
  engine::TransformAccessArray autoAimBulletTransformAccessArray;
  std::vector<engine::Ref<SinglePlayHuntAutoAimBullet>> autoAimBulletArray;
  engine::JobHandle jobHandle;

  void Init(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts, MagicGageManager* gauge,
            const std::vector<engine::Ref<engine::GameObject>>& allGhostList,
            SinglePlayHuntLockOnMarkerManager* markers);
  void FireAutoAimBulletToLockOnGhost();
  void FireAutoAimBullet(engine::GameObject* ghost);
  // Returns the bullet to the pool; the object itself is kept for reuse.
  void AutoAimBulletDelete(SinglePlayHuntAutoAimBullet& bullet);
  bool IsFlying(int id) const;
  int FlyingBulletCount() const;

  void Update() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 protected:
  void FireAtLockOnList() override { FireAutoAimBulletToLockOnGhost(); }

 private:
  struct BulletJob {
    // Points into the record vector, which must not be resized while the job runs.
    AutoAimBulletStruct* bullets = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& t) const {
      SinglePlayHuntAutoAimBullet::AutoAimBulletTransformUpdate(bullets[index], t, deltaTime);
    }
  };
};
