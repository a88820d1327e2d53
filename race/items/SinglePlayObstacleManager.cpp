/*
 * Gathers the scene's tagged obstacles, copies their motion settings into an array of plain
 * structs and moves them with one transform job per race frame. Init has to run first: it fills
 * the obstacle, struct and transform arrays, in which equal indexes belong to the same obstacle.
 * Each update reads the easing curves on the calling thread, lends the struct array to the job and
 * waits for the job to end. The handle is completed before the struct and transform arrays are
 * rebuilt or released, because the job works directly on them.
 */
#include "race/items/SinglePlayObstacleManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "flight/magic/DealMagicEffectManager.h"

ENGINE_REGISTER_COMPONENT(SinglePlayObstacleManager)

using namespace engine;
using ObstacleStruct = SinglePlayObstacle::ObstacleStruct;
using ObstacleType = SinglePlayObstacle::ObstacleType;

// The job holds a raw pointer into obstacleStructArray, so it has to end before the members are
// destroyed.
SinglePlayObstacleManager::~SinglePlayObstacleManager() { jobHandle.Complete(); }

void SinglePlayObstacleManager::Init(DealMagicEffectManager* deal) {
  dealMagicEffectManager = deal;
  InitObstacle();
  isInit = true;
  isGameStart = true;
}

void SinglePlayObstacleManager::GameStart() { isGameStart = true; }
void SinglePlayObstacleManager::GameEnd() { isGameEnd = true; }

void SinglePlayObstacleManager::RegisterAllObstaclesInArray() {
  obstacleArray.clear();
  for (GameObject* go : GameObject::FindGameObjectsWithTag(SinglePlayObstacle::kTag)) {
    auto* obstacle = go->GetComponent<SinglePlayObstacle>();
    if (!obstacle) {
      Debug::LogWarning("SinglePlayObstacleManager: " + go->name() + " is tagged as an obstacle but has no SinglePlayObstacle");
      continue;
    }
    // Ids count from 1 and array indexes from 0, so the first obstacle gets id 1 at index 0. A
    // skipped object uses up no id, which keeps index = id - 1.
    obstacle->id = static_cast<int>(obstacleArray.size()) + 1;
    obstacleArray.emplace_back(obstacle);
  }
  obstacleTotalNum = static_cast<int>(obstacleArray.size());
}

void SinglePlayObstacleManager::InitObstacle() {
  jobHandle.Complete();
  RegisterAllObstaclesInArray();
  obstacleStructArray.assign(obstacleArray.size(), ObstacleStruct());
  // Starts again from an empty list so that the Add calls below rebuild it in step with
  // obstacleStructArray.
  obstacleTransformAccessArray = TransformAccessArray(std::vector<Transform*>{});
  for (size_t i = 0; i < obstacleArray.size(); ++i) {
    SinglePlayObstacle* o = obstacleArray[i].get();
    // Comes before the copy, so that anything it changes on the obstacle reaches the struct.
    o->Init(this, dealMagicEffectManager.get());
    ObstacleStruct r(o->id);
    r.obstacleType = o->obstacleType;
    r.basePosition = o->transform()->position();
    r.entityOriginalScale = o->entityOriginalScale;
    r.reciprocateRange = o->reciprocateRange;
    r.reciprocateOneWayTime = o->reciprocateOneWayTime;
    r.reciprocateTiltAngleX = o->reciprocateTiltAngleX;
    // Taken from the obstacle's present rotation, unlike the X and Z tilts, which come from its
    // settings.
    r.reciprocateTiltAngleY = o->transform()->eulerAngles().y;
    r.reciprocateTiltAngleZ = o->reciprocateTiltAngleZ;
    r.reciprocateTimeToWaitInEdge = o->reciprocateTimeToWaitInEdge;
    r.rollDirection = o->rollDirection;
    r.rollSpeed = o->rollSpeed;
    r.rollWidth = o->rollWidth;
    r.rollHeight = o->rollHeight;
    r.rollTiltAngleX = o->rollTiltAngleX;
    r.rollTiltAngleZ = o->rollTiltAngleZ;
    r.scalingRangeMin = o->scalingRangeMin;
    r.scalingRangeMax = o->scalingRangeMax;
    r.scalingOneWayTime = o->scalingOneWayTime;
    r.scalingTimeToWaitInMaximumAndMinimum = o->scalingTimeToWaitInMaximumAndMinimum;
    obstacleStructArray[i] = r;
    // The job moves the entity object when there is one, otherwise the obstacle itself;
    // basePosition comes from the obstacle in both cases.
    obstacleTransformAccessArray.Add(o->entity ? o->entity->transform() : o->transform());
  }
}

void SinglePlayObstacleManager::RaceSceneUpdate() {
  if (isInit && isGameStart && !isGameEnd) UpdateJobSystem();
}

void SinglePlayObstacleManager::UpdateJobSystem() {
  // The curves are objects; they are read here, so the job sees last frame's rates.
  for (size_t i = 0; i < obstacleStructArray.size(); ++i) {
    SinglePlayObstacle* o = i < obstacleArray.size() ? obstacleArray[i].get() : nullptr;
    // A null obstacle keeps its slot and its last curve value; removing the entry would shift the
    // indexes shared with the transform list.
    if (!o) continue;
    ObstacleStruct& r = obstacleStructArray[i];
    if (r.obstacleType == ObstacleType::SCALING)
      r.scalingEasingCurveValue = o->scalingEasingCurve.Evaluate(r.scalingEasingCurveRate);
    else if (r.obstacleType == ObstacleType::RECIPROCATE)
      r.reciprocateEasingCurveValue = o->reciprocateEasingCurve.Evaluate(r.reciprocateEasingCurveRate);
  }
  SinglePlayObstacle::ObstacleTransformUpdate job;
  // Borrowed memory: the vector must not be resized or cleared until Complete returns.
  job.accessorArray = obstacleStructArray.data();
  job.deltaTime = Time::deltaTime();
  jobHandle = ScheduleTransformJob(job, obstacleTransformAccessArray);
  ++jobsScheduled_;
  // Waiting here also lets the next frame's curve reads use the rates without racing the job.
  jobHandle.Complete();
}

void SinglePlayObstacleManager::OnDestroy() { Release(); }

void SinglePlayObstacleManager::Release() {
  jobHandle.Complete();
  // An empty struct array doubles as the released mark, so a second call returns before Dispose.
  if (obstacleStructArray.empty()) return;
  obstacleStructArray.clear();
  obstacleTransformAccessArray.Dispose();
}
