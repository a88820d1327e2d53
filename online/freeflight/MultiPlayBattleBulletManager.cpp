/*
 * Fires, moves and recycles the bullets of the free-flight room. Local volleys from FireBullet and
 * remote ones from OtherPlayerFireBullet draw on the same records: each takes those in WAIT, sets
 * them to FIRE, and one job moves them all. A record, its bullet and its transform share one
 * index, so the three arrays must stay in step. SetExternalParameter should come before Init,
 * which builds the bullets and the aim points from its values. Update does nothing until Init has
 * run and the game has started.
 */
#include "online/freeflight/MultiPlayBattleBulletManager.h"

#include <algorithm>
#include <cmath>

#include "battle/weapons/BulletPool.h"
#include "battle/weapons/SinglePlayBattleBulletManager.h"
#include "core/audio/AudioManager.h"
#include "core/sceneflow/GameInstance.h"
#include "core/sceneflow/GameManager.h"
#include "core/state/InputManager.h"
#include "engine/Application.h"
#include "engine/Archive.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Keyboard.h"
#include "flight/magic/DealMagicEffectManager.h"
#include "flight/magic/MagicGageManager.h"
#include "online/freeflight/FreeFlightPlayerModelManager.h"
#include "online/freeflight/FreeFlightSceneManager.h"
#include "online/freeflight/MultiPlayBattleManager.h"

ENGINE_REGISTER_COMPONENT(MultiPlayBattleBulletManager)

namespace {
constexpr int kShotClip = 39;  // the in-game container's SE_1PBattle_Attack
constexpr float kShotVolume = 0.5f;
constexpr float kParked = SinglePlayBattleBullet::kParkedCoordinate;
// The most players a room holds: the table of remote senders never grows past it.
constexpr size_t kSenderLimit = 16;

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void MultiPlayBattleBulletManager::Fields(engine::Archive& ar) {
  ar("freeFlightSceneManager", freeFlightSceneManager);
  ar("bulletTemplate", bulletTemplate);
  ar("DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP", DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP);
  ar("remoteBulletSizeMin", remoteBulletSizeMin);
  ar("remoteBulletSizeMax", remoteBulletSizeMax);
  ar("remoteVolleyMinInterval", remoteVolleyMinInterval);
}

int MultiPlayBattleBulletManager::PoolSizeFor(int headsetKind) {
  if (headsetKind == engine::ToInt(HMDDeivceType::OculusQuest)) return kPoolQuest;
  if (headsetKind == engine::ToInt(HMDDeivceType::OculusQuest2)) return kPoolQuest2;
  return kPoolDefault;
}

void MultiPlayBattleBulletManager::SetExternalParameter(const TotallingOfBattleSkillStruct& totals) {
  myTotallingOfBattleSkillStruct = totals;
  bulletSpeed = totals.bulletSpeed;
  bulletSize = totals.bulletSize;
  // A volley holds 1 to 10 bullets, and a negative interval would mean no wait at all.
  bulletFireInterval = std::max(0.0f, totals.bulletFireInterval);
  // A total of 0 still gives one bullet, and 25 gives ten.
  numOfBulletFire = std::clamp(totals.bulletFireNum, 1, kVolleyMax);
  bulletFireAngle = totals.bulletFireAngle;
}

// Finds the wand, sizes the pool for the headset and builds it. Without a game manager the headset
// kind stays 0. The aim points hang from the wand, so it has to be looked up before
// BuildAimPoints.
void MultiPlayBattleBulletManager::Init(MultiPlayBattleManager* manager, MagicGageManager* gauge,
                                        DealMagicEffectManager* effects) {
  battleManager = manager;
  magicGageManager = gauge;
  dealMagicEffectManager = effects;
  wand = engine::GameObject::Find("SM_Wand");
  if (!wand) engine::Debug::LogError("MultiPlayBattleBulletManager: no \"SM_Wand\"; the wand cannot shoot");
  int kind = 0;
  if (GameManager* gm = GameInstance::GameManager()) kind = engine::ToInt(gm->currentHMDDevice);
  bulletNum = PoolSizeFor(kind);
  engine::Ref<MultiPlayBattleBulletManager> self(this);
  BulletPool<BulletStruct, MultiPlayBattleBullet>::Build(
      "MultiPlayBattleBulletManager", bulletTemplate, bulletNum, {kParked, kParked, kParked}, bulletSize, bulletStructArray,
      bulletTransformAccessArray, bullets,
      [](int i) {
        BulletStruct b;
        // The id equals the index; IsFlying uses it directly as one.
        b.id = i;
        return b;
      },
      [&](MultiPlayBattleBullet& b, int i) {
        b.id = i;
        b.multiPlayBattleManager = manager;
        b.multiPlayBattleBulletManager = this;
        b.dealMagicEffectManager = effects;
      });
  BuildAimPoints();
  isInit = true;
}

// Hangs the muzzle and the aim points from the wand, so they turn with it and FireBullet only has
// to read their world positions. Without a wand they hang from this object. The fan is fixed here:
// a later change of angle or bullet count does not rebuild it.
void MultiPlayBattleBulletManager::BuildAimPoints() {
  engine::Transform* parent = wand ? wand->transform() : transform();
  fireBulletPointObject = wand;
  fireBulletPositionObject = engine::GameObject::Create("FireBulletPosition", parent);
  fireBulletPositionObject->transform()->SetLocalPosition({0, 0, DISTANCE_FROM_WAND_COORDINATES_TO_WAND_TIP});
  const float half = bulletFireAngle / 2.0f * engine::Mathf::Deg2Rad;
  engine::GameObject* centre = engine::GameObject::Create("FireBulletCentre", parent);
  centre->transform()->SetLocalPosition({0, 0, kAimDistance * std::cos(half)});
  aimPoints.clear();
  // The stage wand's fan: the same circle of points round the wand's axis.
  for (const engine::Vector3& p : SinglePlayBattleBulletManager::FanPointLocalPositions(numOfBulletFire, bulletFireAngle)) {
    engine::GameObject* point = engine::GameObject::Create("AimPoint_" + std::to_string(aimPoints.size()), parent);
    point->transform()->SetLocalPosition(p);
    aimPoints.emplace_back(point);
  }
  fireDirectionArray.assign(aimPoints.size(), {});
}

// Fires a volley from the wand's tip and returns how many bullets really went. A short pool gives
// a smaller volley: with five aim points and three records in WAIT, directions 0 to 2 are used and
// 3 is returned. The sound plays even when the result is 0.
int MultiPlayBattleBulletManager::FireBullet() {
  if (AudioManager* audio = GameInstance::AudioManager()) audio->PlaySE_2D(AudioContainerType::MasterScene, kShotClip, kShotVolume);
  const engine::Vector3 tip = fireBulletPositionObject ? fireBulletPositionObject->transform()->position() : transform()->position();
  // The volley size may have been raised since the aim points were built, so their number caps it.
  const int n = std::min<int>(numOfBulletFire, static_cast<int>(aimPoints.size()));
  for (int i = 0; i < n; ++i)
    fireDirectionArray[i] = aimPoints[i] ? (aimPoints[i]->transform()->position() - tip).normalized() : engine::Vector3{0, 0, 1};
  int fired = 0;
  for (size_t k = 0; k < bulletStructArray.size() && fired < n; ++k) {
    BulletStruct& b = bulletStructArray[k];
    if (b.currentState != BulletState::WAIT) continue;
    b.moveVector = fireDirectionArray[fired] * bulletSpeed;
    b.currentState = BulletState::FIRE;
    // Kept for Update, which sends these to the other players; entries from fired onwards are left
    // from earlier volleys.
    otherPlayerBulletVector[fired] = b.moveVector;
    otherPlayerBulletPosition[fired] = tip;
    if (auto* bullet = bullets[k].get()) {
      bullet->transform()->SetLocalScale({bulletSize, bulletSize, bulletSize});
      bullet->transform()->SetPosition(tip);
    }
    ++fired;
  }
  lastFired_ = fired;
  return fired;
}

// Shows another player's volley and returns the number of bullets placed. A volley that comes too
// soon or has a size that is not finite is dropped before its time is noted, so the interval
// counts from the last accepted one.
int MultiPlayBattleBulletManager::OtherPlayerFireBullet(const std::vector<engine::Vector3>& pos,
                                                        const std::vector<engine::Vector3>& vec, int, float size,
                                                        int numOfBullet, int sender) {
  const float now = engine::Time::unscaledTime();
  if (auto it = lastRemoteVolley_.find(sender); it != lastRemoteVolley_.end() && now - it->second < remoteVolleyMinInterval) {
    engine::Debug::LogWarning("a volley of actor " + std::to_string(sender) + " came too soon after its last: dropped");
    return 0;
  }
  if (!std::isfinite(size)) {
    engine::Debug::LogWarning("a volley of actor " + std::to_string(sender) + " with a size that is not finite: dropped");
    return 0;
  }
  if (lastRemoteVolley_.size() >= kSenderLimit && !lastRemoteVolley_.count(sender)) lastRemoteVolley_.clear();
  lastRemoteVolley_[sender] = now;
  size = std::clamp(size, remoteBulletSizeMin, remoteBulletSizeMax);
  // The stated count is not relied on: 12 bullets with ten positions and four vectors give 4, so
  // neither list is read past its end.
  const int n = std::min({numOfBullet, kVolleyMax, static_cast<int>(pos.size()), static_cast<int>(vec.size())});
  otherBulletSize = size;
  otherNumOfBulletFire = std::max(0, n);
  for (int i = 0; i < n; ++i) {
    dummyBulletPosition[i] = pos[i];
    dummyBulletVecter[i] = vec[i];
  }
  // Also catches a negative count, and must come before pos[0] is read below.
  if (n <= 0) return 0;
  if (AudioManager* audio = GameInstance::AudioManager())
    if (Finite(pos[0])) audio->PlaySE_3D(AudioContainerType::MasterScene, kShotClip, pos[0], kShotVolume);
  // entry walks the received lists and fired counts bullets placed. They part when an entry is not
  // finite: if the second of three is bad, entry ends at 3 and fired at 2.
  int fired = 0, entry = 0;
  for (size_t k = 0; k < bulletStructArray.size() && entry < n; ++k) {
    BulletStruct& b = bulletStructArray[k];
    if (b.currentState != BulletState::WAIT) continue;
    while (entry < n && !(Finite(pos[entry]) && Finite(vec[entry]))) ++entry;
    // Leaving before the record is touched keeps it in WAIT when no usable entry is left.
    if (entry >= n) break;
    // The sender's vector already includes its bullet speed, so nothing is multiplied here.
    b.moveVector = vec[entry];
    b.currentState = BulletState::FIRE;
    if (auto* bullet = bullets[k].get()) {
      bullet->transform()->SetLocalScale({size, size, size});
      bullet->transform()->SetPosition(pos[entry]);
    }
    ++entry;
    ++fired;
  }
  return fired;
}

// Only the state changes here, which makes the record free for the next volley.
void MultiPlayBattleBulletManager::BulletDelete(const MultiPlayBattleBullet& bullet) {
  for (auto& b : bulletStructArray)
    if (b.id == bullet.id) {
      b.currentState = BulletState::WAIT;
      return;
    }
}

bool MultiPlayBattleBulletManager::IsFlying(int id) const {
  return id >= 0 && id < static_cast<int>(bulletStructArray.size()) && bulletStructArray[id].currentState == BulletState::FIRE;
}

int MultiPlayBattleBulletManager::FlyingBulletCount() const {
  return static_cast<int>(std::count_if(bulletStructArray.begin(), bulletStructArray.end(),
                                        [](const BulletStruct& b) { return b.currentState == BulletState::FIRE; }));
}

// Handles the interval, the trigger, the sending and the movement, in that order. Volleys are sent
// through the local avatar, so nothing runs until it has registered.
void MultiPlayBattleBulletManager::Update() {
  if (!isInit || !isGameStart || isGameEnd) return;
  FreeFlightPlayerModelManager* avatar = freeFlightPlayerModelManager.get();
  if (!avatar) {
    engine::Debug::LogError("MultiPlayBattleBulletManager: the local avatar has not registered yet");
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (!isReadyToFire) {
    // Compared before the frame's time is added: with an interval of 0.5 and frames of 0.25, the
    // wand is ready on the third frame after a shot.
    if (elapseTimeSinceFireBullet >= bulletFireInterval) isReadyToFire = true;
    elapseTimeSinceFireBullet += dt;
  }
  InputManager* input = GameInstance::InputManager();
  FreeFlightSceneManager* room = freeFlightSceneManager.get();
  if (input && input->dominantTriggerPress && isReadyToFire && room && room->isMenuUIClose) {
    isReadyToFire = false;
    elapseTimeSinceFireBullet = 0;
    const int fired = FireBullet();
    if (auto* bm = battleManager.get()) bm->PlayWandBulletFireEffect();
    engine::Debug::Log("volley: " + std::to_string(fired));
    // The others are told what really went, so their copies match what this client shows.
    if (fired > 0 && room->OhterPlayerCheck()) {
      // The whole arrays are copied, and fired tells the receiver how many entries belong to this
      // volley.
      std::vector<engine::Vector3> p(otherPlayerBulletPosition.begin(), otherPlayerBulletPosition.end());
      std::vector<engine::Vector3> v(otherPlayerBulletVector.begin(), otherPlayerBulletVector.end());
      avatar->FireBullet(p, v, bulletSpeed, bulletSize, fired);
    }
  }
  // Comes after the trigger so that bullets just fired are in this frame's pass.
  RunJob(dt);
  // The debug key skips the trigger, menu and interval checks, and its volley is not sent to the
  // others.
  if (engine::Application::IsDebugBuild() && engine::Keyboard::GetKeyDown(engine::KeyCode::B)) {
    engine::Debug::Log("Fire");
    isReadyToFire = false;
    elapseTimeSinceFireBullet = 0;
    FireBullet();
    if (auto* bm = battleManager.get()) bm->PlayWandBulletFireEffect();
  }
}

void MultiPlayBattleBulletManager::BulletJob::Execute(int index, engine::TransformAccess& t) const {
  SinglePlayBattleBullet::BulletTransformUpdate(bullets[index], t, deltaTime);
}

void MultiPlayBattleBulletManager::RunJob(float dt) {
  if (bulletStructArray.empty()) return;
  RunPoolJob(BulletJob{bulletStructArray.data(), dt}, bulletTransformAccessArray, jobHandle_);
}

// The job works on the records through a raw pointer, so it must finish before the arrays are
// released.
void MultiPlayBattleBulletManager::OnDestroy() {
  jobHandle_.Complete();
  bulletTransformAccessArray.Dispose();
  bulletStructArray.clear();
}
