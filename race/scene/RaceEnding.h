#pragma once
// The race end and the run after the goal: the racers told and (on stage 14) stopped, the ley
// road faded out, the finish board and sound, the pull beyond the goal, and the partners' move
// to the result.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceEnding {
 public:
  explicit RaceEnding(SingleRaceSceneManager& manager) : scene_(manager) {}

  void RaceEnd();
  void StopNPC();
  void BroadcastEndOfRaceToNPC();
  void SendFinishFlag();
  engine::GameObject* GetLeyRoadObjectParent() const;
  void RemoveLeyRoad();
  void RemoveLeyRoadAnimationUpdate();
  void RemoveLeyRoadAnimationComplete();
  engine::GameObject* MakeTargetObjectOfRunningAfterTheGoal(float speed);
  void RunningAfterTheGoal(engine::Vector3 velocity);
  void EndRunningAfterTheGoal();
  void StopPlayer();
  void PartnerActionAtResult();

 private:
  SingleRaceSceneManager& scene_;
};
