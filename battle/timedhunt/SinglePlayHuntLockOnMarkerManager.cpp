/*
 * Pools lock-on markers and keeps them lined up with living ghosts. IndicateLockOnMarker and
 * DeleteLockOnMarker only change records; Update then fetches ghost and camera positions and hands
 * the records to a job that moves the transforms. Update does its work only after Init and
 * GameStart, and not after GameEnd.
 */
#include "battle/timedhunt/SinglePlayHuntLockOnMarkerManager.h"

#include "battle/timedhunt/SinglePlayHuntGhostManager.h"
#include "battle/timedhunt/SinglePlayHuntManager.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

using engine::GameObject;

void SinglePlayHuntLockOnMarkerManager::Init(GameObject* p, SinglePlayHuntManager* hunt,
                                             SinglePlayHuntGhostManager* ghosts) {
  player = p;
  huntManager = hunt;
  ghostManager = ghosts;
  engine::Camera* camera = engine::Camera::main();
  mainCamera = camera ? camera->gameObject() : nullptr;
  PutAllLockOnMarker();
  isInit = true;
}

void SinglePlayHuntLockOnMarkerManager::PutAllLockOnMarker() {
  lockOnMarkerStructArray.clear();
  lockOnMarkerTransformAccessArray.Dispose();
  lockOnMarkerTransformAccessArray = engine::TransformAccessArray(std::vector<engine::Transform*>{});
  const engine::Prefab* prefab = lockOnMarkerPrefab.get();
  // With no template the pool stays empty, and Update returns before it schedules a job.
  if (!prefab)
    engine::Debug::LogError("SinglePlayHuntLockOnMarkerManager: no marker template \"" + lockOnMarkerPrefab.path + "\"");
  for (int i = 0; prefab && i < lockOnMarkerNum; ++i) {
    LockOnMarkerStruct record;
    record.id = i;
    GameObject* go = engine::Instantiate(*prefab, record.waitPosition, engine::Quaternion::identity());
    go->transform()->SetLocalScale({lockOnMarkerSize, lockOnMarkerSize, lockOnMarkerSize});
    // Record and transform are added as a pair, because the job reaches both by the same index.
    lockOnMarkerStructArray.push_back(record);
    lockOnMarkerTransformAccessArray.Add(go->transform());
  }
}

void SinglePlayHuntLockOnMarkerManager::IndicateLockOnMarker(const std::vector<int>& ids) {
  for (int id : ids) {
    for (LockOnMarkerStruct& m : lockOnMarkerStructArray)
      if (m.currentState == LockOnMarkerState::WAIT) {
        m.currentState = LockOnMarkerState::INDICATE;
        m.targetGhostID = id;
        // One marker per id: without this break the first id would claim every idle marker. With
        // 20 idle markers and 23 ids, the last three get none.
        break;
      }
  }
}

void SinglePlayHuntLockOnMarkerManager::DeleteLockOnMarker() {
  // Moves nothing by itself: the markers go to waitPosition when Update next runs its job.
  for (LockOnMarkerStruct& m : lockOnMarkerStructArray) m.currentState = LockOnMarkerState::WAIT;
}

int SinglePlayHuntLockOnMarkerManager::ShownMarkerCount() const {
  int n = 0;
  for (const LockOnMarkerStruct& m : lockOnMarkerStructArray) n += m.currentState == LockOnMarkerState::INDICATE;
  return n;
}

void SinglePlayHuntLockOnMarkerManager::Update() {
  if (!isInit || !isGameStart || isGameEnd) return;
  const engine::Vector3 playerPosition = player ? player->transform()->position() : engine::Vector3{};
  const engine::Vector3 cameraPosition = mainCamera ? mainCamera->transform()->position() : engine::Vector3{};
  for (LockOnMarkerStruct& m : lockOnMarkerStructArray) {
    if (m.currentState != LockOnMarkerState::INDICATE) continue;
    if (ghostManager && ghostManager->IsGhostDead(m.targetGhostID)) {
      // Parked for the rest of this lock-on; the others stay on their ghosts.
      m.currentState = LockOnMarkerState::WAIT;
      // Stays in the record, so later waits of this marker use this position too.
      m.waitPosition = lockOnMarkerPositionWhenGhostIsDead;
    } else if (ghostManager) {
      m.targetGhostPosition = ghostManager->GetGhostPosition(m.targetGhostID);
    }
    m.playerPosition = playerPosition;
    m.cameraPosition = cameraPosition;
  }
  if (lockOnMarkerStructArray.empty()) return;
  MarkerJob job{lockOnMarkerStructArray.data()};
  jobHandle = engine::ScheduleTransformJob(job, lockOnMarkerTransformAccessArray);
  // Finished within the frame, since the job reads the records through a raw pointer and other
  // methods change them between updates.
  jobHandle.Complete();
}

void SinglePlayHuntLockOnMarkerManager::Fields(engine::Archive& ar) {
  // The first three settings are used only while the pool is built; the last is read when a marked
  // ghost dies.
  ar("lockOnMarkerPrefab", lockOnMarkerPrefab);
  ar("lockOnMarkerSize", lockOnMarkerSize);
  ar("lockOnMarkerNum", lockOnMarkerNum);
  ar("lockOnMarkerPositionWhenGhostIsDead", lockOnMarkerPositionWhenGhostIsDead);
}

void SinglePlayHuntLockOnMarkerManager::OnDestroy() {
  if (!isInit) return;
  jobHandle.Complete();
  lockOnMarkerTransformAccessArray.Dispose();
}

ENGINE_REGISTER_COMPONENT(SinglePlayHuntLockOnMarkerManager)
