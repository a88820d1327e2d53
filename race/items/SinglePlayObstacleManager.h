#pragma once
// Moves every obstacle of the scene (objects tagged "SinglePlay/Obstacle") in one parallel
// transform job per race frame, from the race's set-up to the end of the scene, except while
// the race is paused.
#include <vector>

#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/TransformAccess.h"
#include "race/items/SinglePlayObstacle.h"

class DealMagicEffectManager;

class SinglePlayObstacleManager : public engine::Component, public SingleRaceUpdateObject {
 public:
  engine::Ref<DealMagicEffectManager> dealMagicEffectManager;
  bool isInit = false;
  bool isGameStart = false;
  bool isGameEnd = false;
  std::vector<engine::Ref<SinglePlayObstacle>> obstacleArray;
  int obstacleTotalNum = 0;
  std::vector<SinglePlayObstacle::ObstacleStruct> obstacleStructArray;
  engine::TransformAccessArray obstacleTransformAccessArray;
  engine::JobHandle jobHandle;

  ~SinglePlayObstacleManager() override;

  void Init(DealMagicEffectManager* dealMagicEffectManager);
  void RaceSceneUpdate() override;
  void GameStart();
  void GameEnd();
  void RegisterAllObstaclesInArray();
  void InitObstacle();
  void UpdateJobSystem();

  void OnDestroy() override;

  // Transform jobs scheduled so far (one per moving frame).
  int JobsScheduled() const { return jobsScheduled_; }

 private:
  void Release();
  int jobsScheduled_ = 0;
};
