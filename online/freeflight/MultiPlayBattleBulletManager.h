#pragma once
// The wand of the free-flight room: a pool of bullets made once, volleys fired from the wand
// tip towards aim points on a circle round the wand's axis while the dominant trigger is
// held and the hand menu is closed, the other players' volleys fired from the same pool,
// and one parallel transform job per frame moving every bullet.
//
// A remote volley is untrusted: it fires at most 10 bullets and no more than both arrays
// hold, skips entries that are not finite, clamps the size to the designers' range, and
// takes one volley per sender per minimum interval.
#include <array>
#include <map>
#include <vector>

#include "battle/core/BattleSkillTotalling.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"
#include "online/freeflight/MultiPlayBattleBullet.h"

class MultiPlayBattleManager;
class MagicGageManager;
class DealMagicEffectManager;
class FreeFlightPlayerModelManager;
class FreeFlightSceneManager;

class MultiPlayBattleBulletManager : public engine::Component {
 public:
  using BulletStruct = MultiPlayBattleBullet::BulletStruct;
  using BulletState = MultiPlayBattleBullet::BulletState;
  static constexpr int kVolleyMax = 10;
  static constexpr int kPoolDefault = 60;
  static constexpr int kPoolQuest = 50;
  static constexpr int kPoolQuest2 = 100;
  static constexpr float kAimDistance = 10.0f;

  engine::Ref<MultiPlayBattleManager> battleManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  engine::Ref<MagicGageManager> magicGageManager;
  engine::Ref<FreeFlightPlayerModelManager> freeFlightPlayerModelManager;
  engine::Ref<FreeFlightSceneManager> freeFlightSceneManager;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> wand;
  float DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP = 0.5f;
  engine::PrefabRef bulletTemplate;
  int bulletNum = kPoolDefault;
  std::vector<BulletStruct> bulletStructArray;
  engine::TransformAccessArray bulletTransformAccessArray;
  std::vector<engine::Ref<MultiPlayBattleBullet>> bullets;

  float bulletSpeed = 0;
  float bulletSize = 1;
  float bulletFireInterval = 0;
  int numOfBulletFire = 1;
  float bulletFireAngle = 0;
  TotallingOfBattleSkillStruct myTotallingOfBattleSkillStruct;
  bool isReadyToFire = false;
  float elapseTimeSinceFireBullet = 0;

  engine::Ref<engine::GameObject> fireBulletPositionObject;
  engine::Ref<engine::GameObject> fireBulletPointObject;
  std::vector<engine::Ref<engine::GameObject>> aimPoints;
  std::vector<engine::Vector3> fireDirectionArray;
  float otherBulletSize = 1;
  int otherNumOfBulletFire = 0;
  std::array<engine::Vector3, kVolleyMax> otherPlayerBulletPosition{};
  std::array<engine::Vector3, kVolleyMax> otherPlayerBulletVector{};
  std::array<engine::Vector3, kVolleyMax> dummyBulletPosition{};
  std::array<engine::Vector3, kVolleyMax> dummyBulletVecter{};

  // Designers' bounds for what other players' volleys may carry.
  float remoteBulletSizeMin = 0.1f;
  float remoteBulletSizeMax = 5.0f;
  float remoteVolleyMinInterval = 0.1f;

  void Fields(engine::Archive& ar) override;
  void Update() override;
  void OnDestroy() override;

  void Init(MultiPlayBattleManager* manager, MagicGageManager* gauge, DealMagicEffectManager* effects);
  void GameStart() { isGameStart = true; }
  void GameEnd() { isGameEnd = true; }
  void SetExternalParameter(const TotallingOfBattleSkillStruct& totals);
  TotallingOfBattleSkillStruct ReturnBulletPatameter() const { return myTotallingOfBattleSkillStruct; }
  // Fires the local volley; returns how many bullets went.
  int FireBullet();
  // Another player's volley; returns how many bullets went (0 when refused).
  int OtherPlayerFireBullet(const std::vector<engine::Vector3>& pos, const std::vector<engine::Vector3>& vec, int num,
                            float size, int numOfBullet, int sender);
  void BulletDelete(const MultiPlayBattleBullet& bullet);
  bool IsFlying(int id) const;
  int FlyingBulletCount() const;
  static int PoolSizeFor(int headsetKind);

 private:
  struct BulletJob {
    BulletStruct* bullets = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
  void BuildAimPoints();
  void RunJob(float deltaTime);
  int lastFired_ = 0;
  std::map<int, float> lastRemoteVolley_;  // sender -> unscaled time, at most one per player in the room
  engine::JobHandle jobHandle_;
};
