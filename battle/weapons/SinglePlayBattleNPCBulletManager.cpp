/*
 * Keeps a fixed pool of bullets in three parallel arrays (records, transforms and components), so
 * one index means the same bullet in each. Init must run first; until then launches and frame
 * updates do nothing. A launch takes a waiting record, gives it a velocity and places its object.
 * Each race frame then refreshes the homing targets, runs the transform job to its end and
 * switches off the effects of parked bullets. A hit, or the end of the game, puts records back to
 * waiting for reuse.
 */
#include "battle/weapons/SinglePlayBattleNPCBulletManager.h"

#include "battle/core/SinglePlayBattleManager.h"
#include "battle/weapons/BulletPool.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/masterdata/ItemLot.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/DealMagicEffectManager.h"

using engine::GameObject;
using engine::Vector3;

// Can run again: the old records and transforms are dropped before the pool is refilled. Without a
// template the pool stays empty but still counts as initialised, so later calls find no bullet and
// return.
void SinglePlayBattleNPCBulletManager::Init(SinglePlayBattleManager* battle, DealMagicEffectManager* deal,
                                            float speedMax, float size, float acceleration) {
  battleManager = battle;
  dealMagicEffectManager = deal;
  moveSpeedMax = speedMax;
  bulletSize = size;
  moveSpeedAcceleration = acceleration;
  player = GameObject::FindWithTag(kPlayerTag);
  if (!player) engine::Debug::LogWarning("SinglePlayBattleNPCBulletManager: no object tagged \"Player\"");

  npcBulletStructArray.clear();
  npcBulletArray.clear();
  npcBulletTransformAccessArray.Dispose();
  npcBulletTransformAccessArray = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  const engine::Prefab* prefab = npcBulletPrefab.get();
  if (!prefab)
    engine::Debug::LogError("SinglePlayBattleNPCBulletManager: no bullet template \"" + npcBulletPrefab.path +
                            "\"; the racers fire nothing");
  const Vector3 parked{SinglePlayBattleNPCBullet::kParkedCoordinate, SinglePlayBattleNPCBullet::kParkedCoordinate,
                       SinglePlayBattleNPCBullet::kParkedCoordinate};
  // The id equals the index in all three arrays, so the pushes below must stay together and in the
  // same order.
  for (int i = 0; prefab && i < npcBulletNum; ++i) {
    NPCBulletStruct record;
    record.id = i;
    record.moveSpeedMax = moveSpeedMax;
    record.moveSpeedAcceleration = moveSpeedAcceleration;
    record.moveSpeedDeceleration = moveSpeedDeceleration;
    GameObject* go = engine::Instantiate(*prefab, parked, engine::Quaternion::identity());
    SinglePlayBattleNPCBullet* bullet = go->GetComponent<SinglePlayBattleNPCBullet>();
    if (!bullet) bullet = go->AddComponent<SinglePlayBattleNPCBullet>();
    npcBulletStructArray.push_back(record);
    npcBulletTransformAccessArray.Add(go->transform());
    npcBulletArray.emplace_back(bullet);
    bullet->Init(i, this, player.get());
  }
  isInit = true;
}

void SinglePlayBattleNPCBulletManager::GameStart() { isGameStart = true; }

// The flag stops further frame updates, so the clean-up has to run the job itself.
void SinglePlayBattleNPCBulletManager::GameEnd() {
  isGameEnd = true;
  ALLNPCBulletDelete();
}

void SinglePlayBattleNPCBulletManager::RaceSceneUpdate() {
  if (!isInit || !isGameStart || isGameEnd) return;
  // Targets are written before the job starts, so homing bullets steer by this frame's player
  // position.
  if (player) {
    const Vector3 p = player->transform()->position();
    for (NPCBulletStruct& b : npcBulletStructArray)
      if (b.currentState == NPCBulletState::HOMING) b.targetPlayerPosition = p;
  }
  RunJob(engine::Time::deltaTime());
  HideParkedEffects();
}

void SinglePlayBattleNPCBulletManager::FireNPCBullet(NPCBulletType type, Vector3 firingPosition) {
  // A racer's attack that arrives after the goal launches nothing.
  if (!isInit || isGameEnd || !player) return;
  // Takes the lowest waiting index. With 50 bullets all in flight, a 51st launch is dropped,
  // before the sound is played.
  size_t k = 0;
  while (k < npcBulletStructArray.size() && npcBulletStructArray[k].currentState != NPCBulletState::WAIT) ++k;
  if (k == npcBulletStructArray.size()) return;
  SinglePlayBattleNPCBullet* bullet = npcBulletArray[k].get();
  if (!bullet) return;

  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene,
                     type == NPCBulletType::HOMING ? MS_InGame_AC_Enum::SE_MPBattle_Homing
                                                   : MS_InGame_AC_Enum::SE_1PBattle_Attack,
                     kSoundVolume);
  engine::Transform* pt = player->transform();
  const Vector3 target = pt->position() + pt->up() * kHeadHeight;
  NPCBulletStruct& b = npcBulletStructArray[k];
  // The direction is scaled to full speed. With the head at (3, 4, 0), a start at the origin and a
  // speed of 20, the direction is (0.6, 0.8, 0) and the velocity (12, 16, 0).
  b.moveVector = (target - firingPosition).normalized() * moveSpeedMax;
  // Type and state number their members differently: STRAIHT is 0 as a type but 2 as a state,
  // where 0 is WAIT. A plain cast would leave a straight bullet waiting.
  b.currentState = type == NPCBulletType::HOMING ? NPCBulletState::HOMING : NPCBulletState::STRAIHT;
  b.elapsedTimeSinceLaunch = 0;
  bullet->transform()->SetPosition(firingPosition);
  bullet->transform()->SetLocalScale({bulletSize, bulletSize, bulletSize});
  bullet->BulletEffectEnable(true);
}

// Checks the number before the cast, so a value such as 2 is logged and launches nothing.
void SinglePlayBattleNPCBulletManager::FireNPCBullet(int type, Vector3 firingPosition) {
  if (type != engine::ToInt(NPCBulletType::STRAIHT) && type != engine::ToInt(NPCBulletType::HOMING)) {
    engine::Debug::LogError("SinglePlayBattleNPCBulletManager: no bullet type " + engine::ToText(type));
    return;
  }
  FireNPCBullet(static_cast<NPCBulletType>(type), firingPosition);
}

void SinglePlayBattleNPCBulletManager::BulletAndPlayerCollision(SinglePlayBattleNPCBullet& bullet) {
  NPCBulletDelete(bullet);
  engine::Debug::Log(engine::Format("Racer bullet {0} hit the player", bullet.id));
  if (dealMagicEffectManager) dealMagicEffectManager->UseMagic(static_cast<int>(ItemLot::ITEM::NPC_BULLET), 0);
}

// Hides the effect at once but changes only the record's state; the transform is left to the job.
void SinglePlayBattleNPCBulletManager::NPCBulletDelete(SinglePlayBattleNPCBullet& bullet) {
  bullet.BulletEffectEnable(false);
  for (NPCBulletStruct& b : npcBulletStructArray)
    if (b.id == bullet.id) {
      b.currentState = NPCBulletState::WAIT;
      break;
    }
}

void SinglePlayBattleNPCBulletManager::ALLNPCBulletDelete() {
  for (NPCBulletStruct& b : npcBulletStructArray) b.currentState = NPCBulletState::WAIT;
  RunJob(engine::Time::deltaTime());
  HideParkedEffects();
}

int SinglePlayBattleNPCBulletManager::FlyingBulletCount() const {
  int n = 0;
  for (const NPCBulletStruct& b : npcBulletStructArray) n += b.currentState != NPCBulletState::WAIT ? 1 : 0;
  return n;
}

bool SinglePlayBattleNPCBulletManager::IsFlying(int id) const {
  for (const NPCBulletStruct& b : npcBulletStructArray)
    if (b.id == id) return b.currentState != NPCBulletState::WAIT;
  return false;
}

void SinglePlayBattleNPCBulletManager::NPCBulletJob::Execute(int index, engine::TransformAccess& t) const {
  SinglePlayBattleNPCBullet::NPCBulletTransformUpdate(bullets[index], t, deltaTime);
}

// The job holds a raw pointer into the record vector, so it is completed here, before anything can
// resize that vector or read the positions.
void SinglePlayBattleNPCBulletManager::RunJob(float dt) {
  if (npcBulletStructArray.empty()) return;
  if (PoolAtRest(npcBulletStructArray, npcBulletTransformAccessArray,
                 [](const NPCBulletStruct& b) { return b.currentState == NPCBulletState::WAIT; }))
    return;
  NPCBulletJob job{npcBulletStructArray.data(), dt};
  jobHandle = engine::ScheduleTransformJob(job, npcBulletTransformAccessArray);
  jobHandle.Complete();
}

void SinglePlayBattleNPCBulletManager::HideParkedEffects() {
  for (auto& ref : npcBulletArray) {
    SinglePlayBattleNPCBullet* b = ref.get();
    // The exact float comparison relies on parked bullets holding this very constant, which a
    // float represents exactly.
    if (b && b->isAppereEffect && b->transform()->position().x == SinglePlayBattleNPCBullet::kParkedCoordinate)
      b->BulletEffectEnable(false);
  }
}

void SinglePlayBattleNPCBulletManager::Fields(engine::Archive& ar) {
  ar("npcBulletPrefab", npcBulletPrefab);
  ar("npcBulletNum", npcBulletNum);
  ar("moveSpeedDeceleration", moveSpeedDeceleration);
}

void SinglePlayBattleNPCBulletManager::OnDestroy() {
  if (!isInit) return;
  // The job must be finished before the records and transforms it uses are released.
  jobHandle.Complete();
  npcBulletStructArray.clear();
  npcBulletTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleNPCBulletManager)
