/*
 * Shows lock-on markers from a fixed pool of records and transforms that share one index. Setup
 * builds the pool, IndicateLockOnMarker claims idle records, and RaceSceneUpdate refreshes their
 * positions before the job moves the transforms. Records go idle when their time is up, their
 * ghost dies or DeleteLockOnMarker is called.
 */
#include "battle/ghosts/SinglePlayBattleLockOnMarkerManager.h"

#include "battle/core/SinglePlayBattleManager.h"
#include "battle/weapons/BulletPool.h"
#include "core/audio/AudioManager.h"
#include "core/audio/clips/MS_InGame_AC_Enum.h"
#include "core/sceneflow/GameInstance.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

using engine::GameObject;

void SinglePlayBattleLockOnMarkerManager::Setup(float time, GameObject* p, SinglePlayBattleManager* battle,
                                                BattleGhostField* field, GameObject* camera) {
  // The time must be stored before the pool is built, because each record copies it then.
  SetExternalParameter(time);
  player = p;
  singlePlayBattleManager = battle;
  // The cast gives null when the field is not a component; the queries on the next line are taken
  // from the field itself.
  ghostManager = InterfaceOf<BattleGhostField>(dynamic_cast<engine::Component*>(field));
  ghosts = LockOnGhostQueries::From(field);
  mainCamera = camera;
  PutAllLockOnMarker();
  // Set last, so the frame update and OnDestroy do nothing until the pool exists.
  isInit = true;
}

void SinglePlayBattleLockOnMarkerManager::Init(GameObject* p, SinglePlayBattleManager* battle,
                                               BattleGhostField* field) {
  engine::Camera* camera = engine::Camera::main();
  // Passes the current display time back in, so it stays unchanged.
  Setup(lockOnMarkerTime, p, battle, field, camera ? camera->gameObject() : nullptr);
}

// Records already built keep their old time; a new value takes effect when the pool is next built.
void SinglePlayBattleLockOnMarkerManager::SetExternalParameter(float time) { lockOnMarkerTime = time; }

void SinglePlayBattleLockOnMarkerManager::PutAllLockOnMarker() {
  const float parked = SinglePlayBattleLockOnMarker::kParkedCoordinate;
  BulletPool<LockOnMarkerStruct, SinglePlayBattleLockOnMarker>::Build(
      "SinglePlayBattleLockOnMarkerManager", lockOnMarkerPrefab, lockOnMarkerNum, {parked, parked, parked},
      lockOnMarkerSize, lockOnMarkerStructArray, lockOnMarkerTransformAccessArray, lockOnMarkerArray,
      [this](int i) {
        LockOnMarkerStruct r;
        r.id = i;
        r.lockOnMarkerTime = lockOnMarkerTime;
        return r;
      },
      [](SinglePlayBattleLockOnMarker&, int) {});
}

// Gives each id the first idle marker. With 20 markers and 18 shown, three ids fill the last two
// and the third gets none. An id whose earlier marker is still up takes a second one. The sound
// plays once per call, even for an empty list.
void SinglePlayBattleLockOnMarkerManager::IndicateLockOnMarker(const std::vector<int>& ids) {
  if (AudioManager* audio = GameInstance::AudioManager())
    audio->PlaySE_2D(AudioContainerType::MasterScene, MS_InGame_AC_Enum::SE_MPBattle_Lockon, kSoundVolume);
  for (int id : ids) {
    for (LockOnMarkerStruct& m : lockOnMarkerStructArray)
      if (m.currentState == LockOnMarkerState::INACTIVE) {
        m.currentState = LockOnMarkerState::INDICATE;
        m.targetGhostID = id;
        m.elapsedTimeSinceDisplay = 0;
        break;
      }
  }
}

void SinglePlayBattleLockOnMarkerManager::DeleteLockOnMarker() {
  // Only the state changes here; the transforms move away when the next job runs.
  for (LockOnMarkerStruct& m : lockOnMarkerStructArray) m.currentState = LockOnMarkerState::INACTIVE;
}

int SinglePlayBattleLockOnMarkerManager::ShownMarkerCount() const {
  int n = 0;
  for (const LockOnMarkerStruct& m : lockOnMarkerStructArray) n += m.currentState == LockOnMarkerState::INDICATE;
  return n;
}

void SinglePlayBattleLockOnMarkerManager::RaceSceneUpdate() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const engine::Vector3 playerPosition = player ? player->transform()->position() : engine::Vector3{};
  const engine::Vector3 cameraPosition = mainCamera ? mainCamera->transform()->position() : engine::Vector3{};
  for (LockOnMarkerStruct& m : lockOnMarkerStructArray) {
    if (m.currentState != LockOnMarkerState::INDICATE) continue;
    // Going idle before the job starts lets this same frame's job park the marker of a dead ghost.
    if (ghosts.isDead && ghosts.isDead(m.targetGhostID)) m.currentState = LockOnMarkerState::INACTIVE;
    else if (ghosts.positionOf) m.targetGhostPosition = ghosts.positionOf(m.targetGhostID);
    m.playerPosition = playerPosition;
    m.cameraPosition = cameraPosition;
  }
  // The job reads only the records, so the positions above must be written first.
  RunPoolJob(MarkerJob{lockOnMarkerStructArray.data(), engine::Time::deltaTime()}, lockOnMarkerTransformAccessArray,
             jobHandle);
}

// The display time is not archived; it comes from Setup.
void SinglePlayBattleLockOnMarkerManager::Fields(engine::Archive& ar) {
  ar("lockOnMarkerPrefab", lockOnMarkerPrefab);
  ar("lockOnMarkerSize", lockOnMarkerSize);
  ar("lockOnMarkerNum", lockOnMarkerNum);
}

void SinglePlayBattleLockOnMarkerManager::OnDestroy() {
  if (!isInit) return;
  // The job holds a raw pointer into the record array, so it must finish before the array is
  // cleared.
  jobHandle.Complete();
  lockOnMarkerStructArray.clear();
  lockOnMarkerTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayBattleLockOnMarkerManager)
