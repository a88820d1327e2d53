#pragma once
// The stage's results and rewards: the lap and total times, the place, rings and kills, the
// first-clear and challenge rewards, the currencies and records written to the save, and the
// result board (the cup's or the normal one) filled and shown.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceResults {
 public:
  explicit RaceResults(SingleRaceSceneManager& manager) : scene_(manager) {}

  bool UsingCupResultBoard() const;
  void SetResultHoverImages(bool next, bool retry);
  SingleRaceSceneManager::GetRewardByStageClearStruct CheckStageClear(float totalTime, int rank);
  int calcOmbrahavenPointByRank(int rank) const;
  int calcOmbraFirstTimeTicket(int unused0) const;
  SingleRaceSceneManager::GetRewardByChallengeClearStruct CheckChallengeClear(float totalTime, int rank, float ringPassedRate, float ghostKills);
  void CheckStageRecords(float totalTime, int rank, int unused2, float ringPassedRate, int normalGhostKills, int rareGhostKills);
  void ShowResult();
  void SetResultUIPositionAndAngle();

 private:
  SingleRaceSceneManager& scene_;
};
