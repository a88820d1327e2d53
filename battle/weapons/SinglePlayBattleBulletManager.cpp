/*
 * Fires volleys from a fixed pool of bullets and runs their flight. SetExternalParameter supplies
 * the weapon's figures, Init builds the pool and the fans of aim points from them, and after
 * GameStart each RaceSceneUpdate runs the reload timer, the trigger, the transform job and the
 * hiding of looks, in that order. A record's currentState steers it all: FireBullet takes records
 * in WAIT, the job flies or parks them, and BulletDelete sends them back. The pool's arrays share
 * one index, which is also the bullet's id.
 */
#include "battle/weapons/SinglePlayBattleBulletManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/core/BusyIndexes.h"
#include "battle/core/SinglePlayBattleManager.h"
#include "battle/weapons/BulletPool.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/magic/MagicGageManager.h"
#include "race/racers/SingleRacePartner.h"

using engine::GameObject;
using engine::Vector3;

// Call this before Init: the count and the angle are built into the fans there, so a later change
// to them does not reach the aim points. Speed, size and interval are read again while playing and
// take effect from the next shot or reload check.
void SinglePlayBattleBulletManager::SetExternalParameter(const TotallingOfBattleSkillStruct& t) {
  bulletSpeed = t.bulletSpeed;
  bulletSize = t.bulletSize;
  bulletFireInterval = t.bulletFireInterval;
  numOfBulletFire = t.bulletFireNum;
  bulletFireAngle = t.bulletFireAngle;
}

void SinglePlayBattleBulletManager::Init(SinglePlayBattleManager* battle, InterfaceRef<BattleGhostField> ghosts,
                                         MagicGageManager* gauge, DealMagicEffectManager* deal,
                                         SingleRacePartner* partner) {
  battleManager = battle;
  ghostManager = ghosts;
  magicGageManager = gauge;
  dealMagicEffectManager = deal;
  partnerOfPlayer = partner;
  // A count of zero or less would give a fan without points, and the weapon would never release a
  // bullet.
  if (numOfBulletFire < 1) {
    engine::Debug::LogError("SinglePlayBattleBulletManager: " + engine::ToText(numOfBulletFire) +
                            " bullets per volley; 1 is used");
    numOfBulletFire = 1;
  }
  wand = GameObject::Find(kWandName);
  if (!wand) engine::Debug::LogWarning(std::string("SinglePlayBattleBulletManager: no \"") + kWandName + "\"; the wand fires nothing");
  partnerFireBulletPointObject = partner ? partner->gameObject() : nullptr;

  // The pool.
  bulletStructArray.clear();
  battleBulletArray.clear();
  effectShown_.clear();
  bulletTransformAccessArray.Dispose();
  bulletTransformAccessArray = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  const engine::Prefab* prefab = bulletPrefab.get();
  if (!prefab) {
    engine::Debug::LogError("SinglePlayBattleBulletManager: no bullet template \"" + bulletPrefab.path +
                            "\"; the pool stays empty");
  }
  const Vector3 parked{SinglePlayBattleBullet::kParkedCoordinate, SinglePlayBattleBullet::kParkedCoordinate,
                       SinglePlayBattleBullet::kParkedCoordinate};
  for (int i = 0; prefab && i < bulletNum; ++i) {
    GameObject* go = engine::Instantiate(*prefab, parked, engine::Quaternion::identity());
    go->transform()->SetLocalScale({bulletSize, bulletSize, bulletSize});
    SinglePlayBattleBullet* bullet = go->GetComponent<SinglePlayBattleBullet>();
    if (!bullet) bullet = go->AddComponent<SinglePlayBattleBullet>();
    BulletStruct record;
    record.id = i;
    bulletStructArray.push_back(record);
    bulletTransformAccessArray.Add(go->transform());
    battleBulletArray.emplace_back(bullet);
    // The flag is added before the bullet's Init, because that hides the look and reports back
    // through BulletEffectShown, which ignores an index the list does not hold yet.
    effectShown_.push_back(bullet->isAppereEffect ? 1 : 0);
    bullet->Init(i, this, ghostManager, deal);
  }
  busy_.reserve(bulletStructArray.size());

  // The fans: the player's on the wand, then the partner's on her aim object.
  if (wand) BuildFan(wand.get(), false);
  if (partnerFireBulletPointObject) BuildFan(partnerFireBulletPointObject.get(), true);
  isInit = true;
}

void SinglePlayBattleBulletManager::GameStart() { isGameStart = true; }

void SinglePlayBattleBulletManager::GameEnd() {
  // The flag stops RaceSceneUpdate, so no later frame would park the bullets; ALLBulletDelete
  // therefore runs the job itself.
  isGameEnd = true;
  ALLBulletDelete();
}

// Spreads n points evenly around the aim axis, starting at the top. With 4 points and 6 degrees,
// the half angle is 3, so the circle has radius 0.523 at 9.986 ahead, and the points lie up,
// right, down and left.
std::vector<Vector3> SinglePlayBattleBulletManager::FanPointLocalPositions(int n, float angle) {
  std::vector<Vector3> points;
  if (n < 1) return points;
  const float half = angle / 2.0f * engine::Mathf::Deg2Rad;
  const float r = kFanDistance * std::sin(half);
  const float z = kFanDistance * std::cos(half);
  for (int i = 0; i < n; ++i) {
    if (n == 1) {
      points.push_back({0, 0, z});
      continue;
    }
    float theta = 360.0f / static_cast<float>(n) * static_cast<float>(i);
    // Two points would lie one above the other at 0 and 180 degrees; the quarter turn puts them
    // side by side at 90 and 270.
    if (n == 2) theta += 90.0f;
    const float t = theta * engine::Mathf::Deg2Rad;
    points.push_back({r * std::sin(t), r * std::cos(t), z});
  }
  return points;
}

void SinglePlayBattleBulletManager::BuildFan(GameObject* aimObject, bool isPartner) {
  GameObject* aim = aimObject;
  if (isPartner) {
    // The partner's fan gets an aim object of its own, so that FireBullet can turn it to the boss
    // without turning the partner. The player's fan hangs on the wand and follows the hand.
    aim = GameObject::Create("fireBulletObjectToAim", aimObject->transform());
    aim->transform()->SetLocalPosition({});
    aim->transform()->SetLocalRotation(engine::Quaternion::identity());
    partnerFireBulletObjectToAim = aim;
  }
  GameObject* muzzle = GameObject::Create("fireBulletPositionObject", aim->transform());
  muzzle->transform()->SetLocalPosition({0, 0, DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP});
  muzzle->transform()->SetLocalRotation(engine::Quaternion::identity());
  const float half = bulletFireAngle / 2.0f * engine::Mathf::Deg2Rad;
  GameObject* centre = GameObject::Create("centerPostionObject", aim->transform());
  centre->transform()->SetLocalPosition({0, 0, kFanDistance * std::cos(half)});

  auto& nodes = isPartner ? partnerFireBulletNodeArray : fireBulletNodeArray;
  nodes.clear();
  const auto points = FanPointLocalPositions(numOfBulletFire, bulletFireAngle);
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* node = GameObject::Create("NodeToFireAngle_" + std::to_string(i), aim->transform());
    node->transform()->SetLocalPosition(points[i]);
    nodes.emplace_back(node);
  }
  if (isPartner) fireBulletPositionObjectOfPartner = muzzle;
  else fireBulletPositionObject = muzzle;
  fireDirectionArray.assign(points.size(), Vector3{});
}

void SinglePlayBattleBulletManager::RaceSceneUpdate() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  InputManager* input = GameInstance::InputManager();

  if (!isReadyToFire) {
    // The time is checked before this frame's is added. With an interval of 0.3 and frames of
    // 0.125 s, the timer reads 0.125, 0.25 and 0.375 after three frames, and the weapon is ready
    // on the fourth. Since it starts unready at zero, the first shot waits as well.
    if (elapseTimeSinceFireBullet >= bulletFireInterval) {
      isReadyToFire = true;
      Vibrate(static_cast<int>(BaseInputGetter::ShotHapticPreset::Low), kReadyVibrationSeconds);
    }
    elapseTimeSinceFireBullet += dt;
  }
  // The trigger's state is read, not its change, so holding it fires again at each reload.
  if (input && input->dominantTriggerPress && isReadyToFire) {
    isReadyToFire = false;
    elapseTimeSinceFireBullet = 0;
    FireBullet(false);
    if (battleManager) battleManager->PlayWandBulletFireEffect();
    Vibrate(static_cast<int>(BaseInputGetter::ShotHapticPreset::High), kFireVibrationSeconds);
  }

  // The job comes after the shot, so new bullets take their first step in the same frame, and
  // before the hiding, which recognises parked bullets by the position the job gave them.
  RunJob(dt);
  HideParkedEffects();
}

void SinglePlayBattleBulletManager::FireBullet(bool isPartner) {
  // A shot ordered before the end (the partner's delayed one) finds the battle over.
  if (!isInit || isGameEnd) return;
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_1PBattle_Attack, kSoundVolume);

  GameObject* origin = nullptr;  // where the directions start
  GameObject* muzzle = nullptr;  // where the bullets appear
  std::vector<engine::Ref<GameObject>>* nodes = nullptr;
  if (isPartner) {
    if (!partnerFireBulletObjectToAim || !partnerFireBulletPointObject) {
      engine::Debug::LogWarning("SinglePlayBattleBulletManager: no partner to shoot");
      return;
    }
    if (!ghostManager) {
      engine::Debug::LogWarning("SinglePlayBattleBulletManager: no ghosts for the partner to aim at");
      return;
    }
    // The aim object has to turn before the node positions are read below, since the nodes are its
    // children and swing round with it.
    partnerFireBulletObjectToAim->transform()->LookAt(
        ghostManager->GetGhostPositionByID(BattleGhostField::kBossGhostID));
    // The partner's directions are measured from her own position, where the aim object sits too,
    // while her bullets appear at the muzzle ahead of it.
    origin = partnerFireBulletPointObject.get();
    muzzle = fireBulletPositionObjectOfPartner.get();
    nodes = &partnerFireBulletNodeArray;
  } else {
    if (!fireBulletPositionObject) return;
    // The player's directions start at the muzzle, not at the wand's origin, which widens the fan
    // a little: at unit scale, with a 6 degree angle and the muzzle 0.5 ahead, a point of a ring
    // lies about 3.16 degrees off the axis, not 3.
    origin = fireBulletPositionObject.get();
    muzzle = origin;
    nodes = &fireBulletNodeArray;
  }
  if (!origin || !muzzle) return;

  const Vector3 from = origin->transform()->position();
  fireDirectionArray.assign(nodes->size(), Vector3{});
  for (size_t i = 0; i < nodes->size(); ++i)
    if (GameObject* node = (*nodes)[i].get()) fireDirectionArray[i] = (node->transform()->position() - from).normalized();

  const Vector3 start = muzzle->transform()->position();
  size_t next = 0;
  // Gives each direction to the next waiting bullet in pool order, for player and partner alike.
  // When the pool runs short the remaining directions are dropped: a volley of 5 with 3 bullets
  // waiting fires the first 3.
  for (size_t k = 0; k < bulletStructArray.size() && next < fireDirectionArray.size(); ++k) {
    BulletStruct& b = bulletStructArray[k];
    if (b.currentState != BulletState::WAIT) continue;
    SinglePlayBattleBullet* bullet = battleBulletArray[k].get();
    if (!bullet) continue;
    b.moveVector = fireDirectionArray[next++] * bulletSpeed;
    b.currentState = BulletState::FIRE;
    // BulletDelete leaves the old flight time in the record. Without this reset, a bullet that hit
    // something after 6 of its 10 seconds would have only 4 left on its next flight.
    b.elapsedTimeSinceLaunch = 0;
    bullet->transform()->SetLocalScale({bulletSize, bulletSize, bulletSize});
    // The bullet is still at its park or where its last flight ended, and the job only adds
    // movement to the current position.
    bullet->transform()->SetPosition(start);
    bullet->BulletEffectEnable(true);
  }
}

// Hides the look at once but does not move the bullet: the record turns to WAIT, which ends its
// hits through IsFlying, and the next job takes it to its park.
void SinglePlayBattleBulletManager::BulletDelete(SinglePlayBattleBullet& bullet) {
  bullet.BulletEffectEnable(false);
  for (BulletStruct& b : bulletStructArray)
    if (b.id == bullet.id) {
      b.currentState = BulletState::WAIT;
      break;
    }
}

void SinglePlayBattleBulletManager::ALLBulletDelete() {
  for (BulletStruct& b : bulletStructArray) b.currentState = BulletState::WAIT;
  // With every record in WAIT the job only parks, so the frame time passed here has no effect.
  RunJob(engine::Time::deltaTime());
  HideParkedEffects();
}

int SinglePlayBattleBulletManager::FlyingBulletCount() const {
  int n = 0;
  for (const BulletStruct& b : bulletStructArray) n += b.currentState == BulletState::FIRE ? 1 : 0;
  return n;
}

bool SinglePlayBattleBulletManager::IsFlying(int id) const {
  for (const BulletStruct& b : bulletStructArray)
    if (b.id == id) return b.currentState == BulletState::FIRE;
  return false;
}

void SinglePlayBattleBulletManager::BulletJob::Execute(int index, engine::TransformAccess& t) const {
  SinglePlayBattleBullet::BulletTransformUpdate(bullets[index], t, deltaTime);
}

void SinglePlayBattleBulletManager::RunJob(float dt) {
  // A waiting bullet already at its park is left out: its step would only park it again.
  ListBusyIndexes(
      bulletStructArray, bulletTransformAccessArray,
      [](const BulletStruct& b) { return b.currentState == BulletState::WAIT; },
      [](const BulletStruct& b) { return b.waitPosition; }, busy_);
  if (busy_.empty()) return;
  // The job works on the records through a raw pointer, so the array must not grow or be cleared
  // before Complete returns. Waiting here also lets the callers read the new positions straight
  // away.
  BulletJob job{bulletStructArray.data(), dt};
  jobHandle = engine::ScheduleTransformJob(job, bulletTransformAccessArray, busy_);
  jobHandle.Complete();
}

void SinglePlayBattleBulletManager::HideParkedEffects() {
  // Only a bullet showing its look can have one to hide. A root's position is its local one
  // (read so without working out its other world values, which the physics step does anyway).
  const size_t n = std::min(effectShown_.size(), battleBulletArray.size());
  for (size_t i = 0; i < n; ++i) {
    if (!effectShown_[i]) continue;
    SinglePlayBattleBullet* b = battleBulletArray[i].get();
    if (!b || !b->isAppereEffect) continue;
    const engine::Transform* t = b->transform();
    const float x = t->parent() ? t->position().x : t->localPosition().x;
    // An expired bullet is hidden here, since its step in the job changes only the record and the
    // transform. It keeps its look for the frame in which it expires and loses it after the next
    // job has parked it. The exact comparison works because the park position is copied from this
    // same constant, never calculated.
    if (x == SinglePlayBattleBullet::kParkedCoordinate) b->BulletEffectEnable(false);
  }
}

void SinglePlayBattleBulletManager::BulletEffectShown(int id, bool shown) {
  if (id >= 0 && static_cast<size_t>(id) < effectShown_.size()) effectShown_[static_cast<size_t>(id)] = shown ? 1 : 0;
}

void SinglePlayBattleBulletManager::Vibrate(int preset, float seconds) {
  if (InputManager* input = GameInstance::InputManager())
    input->ControllerHapticOneShot(BaseInputGetter::HapticHand::Dominant,
                                   static_cast<BaseInputGetter::ShotHapticPreset>(preset), seconds);
}

void SinglePlayBattleBulletManager::Fields(engine::Archive& ar) {
  ar("bulletPrefab", bulletPrefab);
  ar("bulletNum", bulletNum);
  ar("DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP", DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP);
}

void SinglePlayBattleBulletManager::OnDestroy() {
  if (!isInit) return;
  // A job still running would use the records and transforms released below.
  jobHandle.Complete();
  bulletStructArray.clear();
  bulletTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleBulletManager)
