/*
 * Fires fans of pooled bullets from the wand. Init builds the pool, and Update, active between
 * GameStart and GameEnd, counts down the reload, launches a volley on the trigger and then moves
 * the bullets with one job. FireBullet turns waiting records into flying ones. They return to
 * waiting through BulletDelete after a hit or through the job when their time is up.
 */
#include "battle/timedhunt/SinglePlayHuntBulletManager.h"

#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/state/InputManager.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/MagicGageManager.h"

using engine::GameObject;
using engine::Vector3;

void SinglePlayHuntBulletManager::Init(SinglePlayHuntManager* hunt, SinglePlayHuntGhostManager* ghosts,
                                       MagicGageManager* gauge) {
  huntManager = hunt;
  ghostManager = ghosts;
  magicGageManager = gauge;
  wand = GameObject::Find(kWandName);
  if (!wand) engine::Debug::LogWarning(std::string("SinglePlayHuntBulletManager: no \"") + kWandName + "\"; the wand fires nothing");
  bulletStructArray.clear();
  bulletArray.clear();
  bulletTransformAccessArray.Dispose();
  bulletTransformAccessArray = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  const engine::Prefab* prefab = bulletPrefab.get();
  if (!prefab)
    engine::Debug::LogError("SinglePlayHuntBulletManager: no bullet template \"" + bulletPrefab.path + "\"");
  const Vector3 parked{SinglePlayHuntBullet::kParkedCoordinate, SinglePlayHuntBullet::kParkedCoordinate,
                       SinglePlayHuntBullet::kParkedCoordinate};
  // Without a template the loop makes nothing, and the empty pool is tolerated by both Update and
  // FireBullet.
  for (int i = 0; prefab && i < bulletNum; ++i) {
    GameObject* go = engine::Instantiate(*prefab, parked, engine::Quaternion::identity());
    auto* bullet = go->GetComponent<SinglePlayHuntBullet>();
    // The component is needed to receive contacts, so it is added where the template lacks it.
    if (!bullet) bullet = go->AddComponent<SinglePlayHuntBullet>();
    BulletStruct record;
    record.id = i;
    bulletStructArray.push_back(record);
    // Record, transform and component are appended in the same pass, which keeps their indices
    // equal.
    bulletTransformAccessArray.Add(go->transform());
    bulletArray.emplace_back(bullet);
    bullet->Init(i, this, ghosts, hunt);
  }
  isInit = true;
}

void SinglePlayHuntBulletManager::Update() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const float dt = engine::Time::deltaTime();
  if (!isReadyToFire) {
    // The first shot also waits out the interval. With 0.5 and frames of 0.25, the time reaches
    // 0.5 in the second frame and the third is ready.
    if (elapseTimeSinceFireBullet >= bulletFireInterval) isReadyToFire = true;
    elapseTimeSinceFireBullet += dt;
  }
  InputManager* input = GameInstance::InputManager();
  if (input && input->dominantTriggerPress && isReadyToFire) {
    engine::Debug::Log("Fire");
    isReadyToFire = false;
    elapseTimeSinceFireBullet = 0;
    // Launched before the job below, so the volley makes its first move in this frame.
    FireBullet();
  }
  if (!bulletStructArray.empty()) {
    BulletJob job{bulletStructArray.data(), dt};
    jobHandle = engine::ScheduleTransformJob(job, bulletTransformAccessArray);
    // Finished within the frame, because launches and contacts change the same records outside the
    // job.
    jobHandle.Complete();
  }
}

void SinglePlayHuntBulletManager::FireBullet() {
  if (!wand) return;
  const Vector3 forward = wand->transform()->forward();
  const Vector3 start = wand->transform()->position() + forward * kMuzzleDistance;
  int k = 0;
  // A volley is cut short when too few bullets are waiting.
  for (size_t i = 0; i < bulletStructArray.size() && k < numOfBulletFire; ++i) {
    BulletStruct& b = bulletStructArray[i];
    SinglePlayHuntBullet* bullet = bulletArray[i].get();
    if (b.currentState != BulletState::WAIT || !bullet) continue;
    // k counts launched bullets, not pool slots, so the fan fills from the middle without gaps:
    // with an angle of 3, five bullets get 0, -3, 3, -6 and 6.
    const float yaw = bulletFireAngle * static_cast<float>(FanStep(k));
    // Turning about the world's up axis keeps the fan level however the wand is rolled.
    b.moveVector = engine::Quaternion::AngleAxis(yaw, Vector3::up()) * forward * bulletSpeed;
    b.currentState = BulletState::FIRE;
    b.elapsedTimeSinceLaunch = 0;
    // Applied at launch, so a reused bullet takes the current size.
    bullet->transform()->SetLocalScale({bulletSize, bulletSize, bulletSize});
    bullet->transform()->SetPosition(start);
    ++k;
  }
}

void SinglePlayHuntBulletManager::BulletDelete(SinglePlayHuntBullet& bullet) {
  for (BulletStruct& b : bulletStructArray)
    if (b.id == bullet.id) {
      // Only the record changes here; the next job step moves the object away.
      b.currentState = BulletState::WAIT;
      break;
    }
}

bool SinglePlayHuntBulletManager::IsFlying(int id) const {
  for (const BulletStruct& b : bulletStructArray)
    if (b.id == id) return b.currentState == BulletState::FIRE;
  return false;
}

int SinglePlayHuntBulletManager::FlyingBulletCount() const {
  int n = 0;
  for (const BulletStruct& b : bulletStructArray) n += b.currentState == BulletState::FIRE ? 1 : 0;
  return n;
}

void SinglePlayHuntBulletManager::Fields(engine::Archive& ar) {
  ar("bulletPrefab", bulletPrefab);
  ar("bulletNum", bulletNum);
  ar("bulletSpeed", bulletSpeed);
  ar("bulletSize", bulletSize);
  ar("bulletFireInterval", bulletFireInterval);
  ar("numOfBulletFire", numOfBulletFire);
  ar("bulletFireAngle", bulletFireAngle);
}

void SinglePlayHuntBulletManager::OnDestroy() {
  if (!isInit) return;
  // The job has to finish before the transforms it uses are released.
  jobHandle.Complete();
  bulletTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntBulletManager)
