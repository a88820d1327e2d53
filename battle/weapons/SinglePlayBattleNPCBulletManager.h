#pragma once
// The computer-controlled racers' bullets on race stages: a pool made at set-up, one bullet
// launched at the player's head whenever a racer attacks, all moved by one parallel
// transform job per frame, and the bullet's magic applied to the player on a hit.
#include <vector>

#include "battle/weapons/SinglePlayBattleNPCBullet.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"
#include "race/racers/RacerBulletPool.h"

class DealMagicEffectManager;
class SinglePlayBattleManager;

#define SINGLE_PLAY_BATTLE_NPC_BULLET_TYPE_MEMBERS(X) X(STRAIHT, 0) X(HOMING, 1)

class SinglePlayBattleNPCBulletManager : public engine::Component,
                                         public SingleRaceUpdateObject,
                                         public RacerBulletPool {
 public:
  ENGINE_ENUM_IN_CLASS(NPCBulletType, int, SINGLE_PLAY_BATTLE_NPC_BULLET_TYPE_MEMBERS)
  using NPCBulletStruct = SinglePlayBattleNPCBullet::NPCBulletStruct;
  using NPCBulletState = SinglePlayBattleNPCBullet::NPCBulletState;

  static constexpr const char* kPlayerTag = "Player";
  // The bullets aim this far up the player's own up axis: at the head.
  static constexpr float kHeadHeight = 1.3f;
  static constexpr float kSoundVolume = 0.5f;

  engine::Ref<SinglePlayBattleManager> battleManager;
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> player;
  // ---- designers' settings ----
  engine::PrefabRef npcBulletPrefab;
  int npcBulletNum = 50;
  float moveSpeedDeceleration = 0.1f;

  engine::JobHandle jobHandle;
  std::vector<NPCBulletStruct> npcBulletStructArray;
  engine::TransformAccessArray npcBulletTransformAccessArray;
  std::vector<engine::Ref<SinglePlayBattleNPCBullet>> npcBulletArray;
  float moveSpeedMax = 0;
  float bulletSize = 1;
  float moveSpeedAcceleration = 0;

  void Init(SinglePlayBattleManager* battleManager, DealMagicEffectManager* dealMagicEffectManager,
            float moveSpeedMax, float bulletSize, float moveSpeedAcceleration);
  void GameStart();
  void GameEnd();
  void RaceSceneUpdate() override;
  void FireNPCBullet(NPCBulletType npcBulletType, engine::Vector3 firingPosition);
  // A racer's attack (RacerBulletPool): the type as its number.
  void FireNPCBullet(int npcBulletType, engine::Vector3 firingPosition) override;
  void BulletAndPlayerCollision(SinglePlayBattleNPCBullet& bullet);
  void NPCBulletDelete(SinglePlayBattleNPCBullet& bullet);
  void ALLNPCBulletDelete();

  int FlyingBulletCount() const;
  bool IsFlying(int id) const;

  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  struct NPCBulletJob {
    NPCBulletStruct* bullets = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
  void RunJob(float deltaTime);
  void HideParkedEffects();
};

ENGINE_ENUM_TABLE(SinglePlayBattleNPCBulletManager::NPCBulletType, SINGLE_PLAY_BATTLE_NPC_BULLET_TYPE_MEMBERS)
