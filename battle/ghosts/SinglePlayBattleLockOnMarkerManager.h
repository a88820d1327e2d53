/*
 * Declares the component that owns the marker pool and takes orders through the
 * BattleLockOnMarkers interface. Setup has to come first and SetGameStart after it before frame
 * updates do any work; SetGameEnd stops them. The records, transforms and components are parallel
 * arrays, and the job writes the first two.
 */
#pragma once
// The lock-on markers of a hunt stage: a pool made at set-up, one marker shown over each
// ghost the player locks on to for a fixed time, placed by one parallel transform job per
// frame and parked far away when idle. The partner's lock-on shows none.
#include <vector>

#include "battle/core/BattleHuntSeams.h"
#include "battle/ghosts/LockOnGhostQueries.h"
#include "battle/ghosts/SinglePlayBattleLockOnMarker.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/jobs/TransformAccess.h"
#include "flight/move/FlightLookup.h"

class MagicGageManager;

class SinglePlayBattleLockOnMarkerManager : public engine::Component,
                                            public SingleRaceUpdateObject,
                                            public BattleLockOnMarkers {
 public:
  using LockOnMarkerStruct = SinglePlayBattleLockOnMarker::LockOnMarkerStruct;
  using LockOnMarkerState = SinglePlayBattleLockOnMarker::LockOnMarkerState;

  static constexpr float kSoundVolume = 0.5f;

  engine::Ref<SinglePlayBattleManager> singlePlayBattleManager;
  InterfaceRef<BattleGhostField> ghostManager;
  // Lookups by ghost id; isDead and positionOf are tested before each call, as either may be
  // unset.
  LockOnGhostQueries ghosts;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<engine::GameObject> player;
  // Its position is copied into the shown records each frame; without a camera the world origin is
  // used.
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<MagicGageManager> magicGageManager;  // kept, not read
  // ---- designers' settings ----
  engine::PrefabRef lockOnMarkerPrefab;
  float lockOnMarkerSize = 0.3f;
  // Upper limit on markers shown at once; further lock-ons get none until one goes idle.
  int lockOnMarkerNum = 20;
  // Seconds a marker stays up, copied into the records when the pool is built.
  float lockOnMarkerTime = 1.0f;

  // Must not be resized while a job runs, since the job points into its storage.
  std::vector<LockOnMarkerStruct> lockOnMarkerStructArray;
  engine::TransformAccessArray lockOnMarkerTransformAccessArray;
  std::vector<engine::Ref<SinglePlayBattleLockOnMarker>> lockOnMarkerArray;
  // Completed in OnDestroy before the records are released.
  engine::JobHandle jobHandle;

  // ---- BattleLockOnMarkers ----
  void Setup(float lockOnMarkerTime, engine::GameObject* player, SinglePlayBattleManager* battleManager,
             BattleGhostField* ghostManager, engine::GameObject* mainCamera) override;
  void SetGameStart() override { GameStart(); }
  void SetGameEnd() override { GameEnd(); }

  void Init(engine::GameObject* player, SinglePlayBattleManager* battleManager, BattleGhostField* ghostManager);
  void SetExternalParameter(float lockOnMarkerTime);
  void PutAllLockOnMarker();
  void IndicateLockOnMarker(const std::vector<int>& ghostIds);
  void DeleteLockOnMarker();
  void GameStart() { isGameStart = true; }
  void GameEnd() { isGameEnd = true; }
  int ShownMarkerCount() const;

  void RaceSceneUpdate() override;
  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  // Each index touches its own record and transform, so the parallel calls do not share data.
  struct MarkerJob {
    LockOnMarkerStruct* markers = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& t) const {
      SinglePlayBattleLockOnMarker::LockOnMarkerTransformUpdate(markers[index], t, deltaTime);
    }
  };
};
