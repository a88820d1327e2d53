#pragma once
// The timed hunt's plain wand weapon on the dominant-hand trigger: a horizontal fan that
// grows alternately to each side of the wand's aim, from a pool made at set-up and moved by
// one parallel transform job per frame.
#include <vector>

#include "battle/timedhunt/SinglePlayHuntBullet.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

class MagicGageManager;

class SinglePlayHuntBulletManager : public engine::Component {
 public:
  using BulletStruct = SinglePlayHuntBullet::BulletStruct;
  using BulletState = SinglePlayHuntBullet::BulletState;

  static constexpr const char* kWandName = "SM_Wand";
  static constexpr float kMuzzleDistance = 0.5f;

  engine::Ref<SinglePlayHuntManager> huntManager;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;
  engine::Ref<MagicGageManager> magicGageManager;  // kept, not read
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> wand;

  // ---- designers' settings ----
  engine::PrefabRef bulletPrefab;
  int bulletNum = 60;
  float bulletSpeed = 40;
  float bulletSize = 1;
  float bulletFireInterval = 0.5f;
  int numOfBulletFire = 1;
  float bulletFireAngle = 3;

  bool isReadyToFire = false;
  float elapseTimeSinceFireBullet = 0;
  std::vector<BulletStruct> bulletStructArray;
  engine::TransformAccessArray bulletTransformAccessArray;
  std::vector<engine::Ref<SinglePlayHuntBullet>> bulletArray;
  engine::JobHandle jobHandle;

  void Init(SinglePlayHuntManager* huntManager, SinglePlayHuntGhostManager* ghostManager, MagicGageManager* gauge);
  void GameStart() { isGameStart = true; }
  void GameEnd() { isGameEnd = true; }
  void FireBullet();
  void BulletDelete(SinglePlayHuntBullet& bullet);
  bool IsFlying(int id) const;
  int FlyingBulletCount() const;

  // The yaw step of the k-th bullet of a volley: 0, -1, 1, -2, 2, ...
  static int FanStep(int k) { return k % 2 == 0 ? k / 2 : -(k + 1) / 2; }

  void Update() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  struct BulletJob {
    BulletStruct* bullets = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& t) const {
      SinglePlayHuntBullet::BulletTransformUpdate(bullets[index], t, deltaTime);
    }
  };
};
