#pragma once
// The ghosts of a hunt stage: one boss that trails the pacer, a pool of normal ghosts that
// chase the player and a pool of rare ones that flee, popped around the boss on two random
// schedules while the pacer runs. Every ghost object is made at set-up and parked when idle;
// each kind is moved by one parallel transform job per frame over its flat record array
// (the parked ones left out).
// All random draws happen here on the main thread, so a seeded hunt repeats exactly.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleHuntSeams.h"
#include "battle/ghosts/SinglePlayBattleGhostCollider.h"
#include "battle/ghosts/SinglePlayBattleGhostCore.h"
#include "battle/ghosts/SinglePlayBattleGhostSettingData.h"
#include "battle/ghosts/SinglePlayBattleGhostTypeBoss.h"
#include "battle/ghosts/SinglePlayBattleGhostTypeEscape.h"
#include "battle/ghosts/SinglePlayBattleGhostTypeFollow.h"
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/jobs/TransformAccess.h"

class SinglePlayBattleManager;

class SinglePlayBattleGhostManager : public engine::Component, public SingleRaceUpdateObject, public BattleGhostField {
 public:
  using GhostType = BattleGhostType;
  using GhostTypeBossStruct = SinglePlayBattleGhostTypeBoss::GhostTypeBossStruct;
  using GhostTypeFollowStruct = SinglePlayBattleGhostTypeFollow::GhostTypeFollowStruct;
  using GhostTypeEscapeStruct = SinglePlayBattleGhostTypeEscape::GhostTypeEscapeStruct;

  static constexpr const char* kColliderName = "SinglePlayHuntGhostCollider";
  static constexpr const char* kDieEffectName = "FX_1PBattle_GhostDie Variant";
  static constexpr engine::Vector3 kParkPosition{9999, 9999, 9999};
  static constexpr float kHitVolume = 0.5f;
  static constexpr float kPopRadius = 1.0f;

  // ---- designers' settings ----
  std::vector<std::shared_ptr<SinglePlayBattleGhostSettingData>> ghostSettingDataArray;
  engine::PrefabRef ghostTypeBossPrefab;
  engine::PrefabRef ghostTypeFollowPrefab;
  engine::PrefabRef ghostTypeEscapePrefab;
  int ghostTypeBossNum = 1;
  int ghostTypeFollowNum = 30;
  int ghostTypeEscapeNum = 10;

  // ---- the map's tuning, copied at set-up ----
  float coreMoveSpeedMax = 0;
  float distanceToKeepingPlayer = 0;
  float distanceToPlayerToBeStopped = 0;
  float ghostTypeFollowPopIntervalMin = 0;
  float ghostTypeFollowPopIntervalMax = 0;
  int ghostTypeFollowPopNumMin = 0;
  int ghostTypeFollowPopNumMax = 0;
  float ghostTypeFollowMoveSpeedMax = 0;
  float ghostTypeEscapePopIntervalMin = 0;
  float ghostTypeEscapePopIntervalMax = 0;
  int ghostTypeEscapePopNumMin = 0;
  int ghostTypeEscapePopNumMax = 0;
  float ghostTypeEscapeMoveSpeedMax = 0;
  float distanceForIncreasesPopInterval = 10;
  float ghostPopIntervalAddedByDistance = 0.5f;

  // ---- run-time state ----
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  engine::Ref<SinglePlayBattleManager> battleManager;
  engine::Ref<engine::GameObject> targetPlayer;
  engine::Ref<SinglePlayBattleGhostCore> core;
  int totalNumOfGhostsPlacedID = 0;
  std::vector<engine::Ref<engine::GameObject>> allGhostList;
  std::vector<engine::Ref<engine::GameObject>> allGhostColliderList;
  engine::Ref<engine::GameObject> objectForUsingForward;
  float currentGhostTypeFollowPopInterval = 0;
  float elapsedTimeAfterGhostTypeFollowPop = 0;
  float currentGhostTypeEscapePopInterval = 0;
  float elapsedTimeAfterGhostTypeEscapePop = 0;
  bool isGhostTypeFollowNextPopIntervalMin = false;
  bool isGhostTypeEscapeNextPopIntervalMin = false;
  bool isGhostTypeFollowNextPopNumMax = false;
  bool isGhostTypeEscapeNextPopNumMax = false;
  std::vector<GhostTypeBossStruct> ghostTypeBossStructArray;
  std::vector<GhostTypeFollowStruct> ghostTypeFollowStructArray;
  std::vector<GhostTypeEscapeStruct> ghostTypeEscapeStructArray;
  engine::TransformAccessArray ghostTypeBossTransformAccessArray;
  engine::TransformAccessArray ghostTypeFollowTransformAccessArray;
  engine::TransformAccessArray ghostTypeEscapeTransformAccessArray;
  engine::JobHandle jobHandle;

  // ---- BattleGhostField ----
  void Init(SinglePlayBattleManager* battleManager, engine::GameObject* player) override;
  std::vector<engine::Ref<engine::GameObject>> AllGhostList() const override { return allGhostList; }
  void GameStart() override;
  void GameEnd() override;
  void PlayerWarpStart() override;
  void PlayerWarpEnd() override;
  engine::Vector3 GetGhostPositionByID(int ghostID) const override;
  engine::GameObject* GhostPacerObject() const override;
  void BulletHitsGhost(BattleGhostTarget& ghostCollider) override;

  void RaceSceneUpdate() override;
  void KillGhost(engine::GameObject* ghost);
  bool IsGhostDead(int ghostID) const;
  GhostType GetGhostTypeByID(int ghostID) const;
  engine::GameObject* GetGhostColliderObjectByID(int ghostID) const;

  // The setting asset for a scene name (entry 0 for any name but the three hunt maps').
  static int SettingIndexForScene(const std::string& sceneName);
  void SetGhostParameterFromSettingData();
  void UpdateGhostPop(float dt);
  // Draws the kind's next interval into its current interval.
  void SetGhostTypeFollowPopInterval();
  void SetGhostTypeEscapePopInterval();
  float GetGhostPopIntervalAddedByDistance() const;
  int GetNumToPopGhostTypeFollowAtTheSameTime();
  int GetNumToPopGhostTypeEscapeAtTheSameTime();
  void PopGhostTypeFollow();
  void PopGhostTypeEscape();
  // A point on the sphere of the radius around the reference, at a random pitch and yaw in
  // the ranges (degrees) from its forward axis.
  static engine::Vector3 GetSphericalRandamPosition(const engine::Transform& reference, float verticalMin,
                                                    float verticalMax, float horizontalMin, float horizontalMax,
                                                    float radius);
  // The shared draw rules, pure but for the engine's random state.
  static float DrawPopInterval(float min, float max, bool& nextIsMin);
  static int DrawPopNum(int min, int max, bool& nextIsMax);

  void Fields(engine::Archive& ar) override;
  void OnDestroy() override;

 private:
  engine::GameObject* PlaceGhost(const engine::PrefabRef& prefab, engine::Vector3 position, GhostType type,
                                 engine::TransformAccessArray& transforms);
  // Pops one ghost of a kind: the record's state is set by the caller.
  void PopAt(int ghostID, engine::Transform& ghost);
  std::vector<std::string> settingDataPaths_;
  // The normal and rare ghosts this frame's jobs run over (all but the parked ones).
  std::vector<int> busyFollow_;
  std::vector<int> busyEscape_;
};
