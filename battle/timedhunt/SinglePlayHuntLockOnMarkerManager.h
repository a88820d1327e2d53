#pragma once
// The timed hunt's lock-on markers: a pool made at set-up, one shown over each ghost locked
// while the grip is held, placed by one parallel transform job per frame, parked far away
// when idle. Markers stay until the lock-on ends.
#include <vector>

#include "battle/timedhunt/SinglePlayHuntLockOnMarker.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayHuntGhostManager;
class SinglePlayHuntManager;

class SinglePlayHuntLockOnMarkerManager : public engine::Component {
 public:
  using LockOnMarkerStruct = SinglePlayHuntLockOnMarker::LockOnMarkerStruct;
  using LockOnMarkerState = SinglePlayHuntLockOnMarker::LockOnMarkerState;

  engine::Ref<SinglePlayHuntManager> huntManager;
  engine::Ref<SinglePlayHuntGhostManager> ghostManager;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> mainCamera;
  // ---- designers' settings ----
  engine::PrefabRef lockOnMarkerPrefab;
  float lockOnMarkerSize = 0.3f;
  int lockOnMarkerNum = 20;
  engine::Vector3 lockOnMarkerPositionWhenGhostIsDead{9999, 9999, 9999};

  std::vector<LockOnMarkerStruct> lockOnMarkerStructArray;
  engine::TransformAccessArray lockOnMarkerTransformAccessArray;
  engine::JobHandle jobHandle;

  void Init(engine::GameObject* player, SinglePlayHuntManager* huntManager, SinglePlayHuntGhostManager* ghostManager);
  void PutAllLockOnMarker();
  void IndicateLockOnMarker(const std::vector<int>& ghostIds);
  void DeleteLockOnMarker();
  void GameStart() { isGameStart = true; }
  void GameEnd() { isGameEnd = true; }
  int ShownMarkerCount() const;

  void Update() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  struct MarkerJob {
    const LockOnMarkerStruct* markers = nullptr;
    void Execute(int index, engine::TransformAccess& t) const {
      SinglePlayHuntLockOnMarker::LockOnMarkerTransformUpdate(markers[index], t);
    }
  };
};
