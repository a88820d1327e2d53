#pragma once
// The stage's ranking, twice a second: the records of the player and the racers, points by laps
// and by distances, places written back to the racers (and their levels), the HUD's rank
// display, and the look-back, approach and overtake calls between racers and player.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceRanking {
 public:
  explicit RaceRanking(SingleRaceSceneManager& manager) : scene_(manager) {}

  void UpdateRank();
  void RefreshRecords(bool racersToo);
  void UpdateRankAtHunt();
  void PointGetByLaps();
  void PointGetByDistanceToGoal();
  void PointGetByDistanceToTargetPassPoint();
  void UpdateRankAtRace();
  void SetCharacterStructByName(const std::string& name, const SingleRaceSceneManager::PersonStruct& record);
  void SetNPCRankByName(const std::string& name, int rank);
  void UpdateRankDictionary();
  void PlayCpuLookBackAnimation(SingleRaceCPU* racer);
  void NPCApproachedPlayer();
  void NPCOvertakesPlayer();
  SingleRaceSceneManager::PersonStruct GetCharacterStructByPersonKey(SingleRaceSceneManager::SingleRacePersonKey key) const;
  float GetDistanceToGoalByPersonKey(SingleRaceSceneManager::SingleRacePersonKey key) const;
  engine::GameObject* GetCharacter(const std::string& name) const;
  SingleRaceCPU* GetNPCByName(const std::string& name) const;
  int GetPartnerCharacterIDByNPCID(int npcID) const;

 private:
  SingleRaceSceneManager& scene_;
};
