#pragma once
// The player's progress: the pass point the player heads for (through forks and warps), the
// sections the ring and course-out managers agree on, laps and lap times, the time displays,
// and the sounds and music of each lap.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceProgress {
 public:
  // Room for the starts a branching section end offers (courses branch two or three ways).
  static constexpr size_t kBranchRoom = 8;
  explicit RaceProgress(SingleRaceSceneManager& manager) : scene_(manager) { links_.reserve(kBranchRoom); }

  bool IsPlayerPassTargetPassPoint();
  bool IsPlayerPassTargetPassPointAtWarp();
  bool CheckArrivePassPoint();
  void UpdatePlayerMonitorPassPoint();
  void PlayerArrivePassPoint();
  void SetPlayerNextTargetPassPoint();
  void SetTargetPassPointInNoTargetPassPointMode();
  bool CheckAllCourceManagerCurrentSectioIDSame() const;
  void BranchRouteSelectionInLeyRingManager();
  void ResetPlayerTargetPassPoint();
  void SetLapTime();
  void UpdateTimeDisplay();
  void UpdateTotalTime();
  void PlaySoundAtEachLap(int lap);
  void PlayFastBGM();
  PassPoint* GetTargetPassPoint() const;
  bool IsCourseRound() const;
  PassPoint* GetPassPointByID(int id) const;
  int GetNextUnitNum() const;

 private:
  SingleRaceSceneManager& scene_;
  // A section end's links, kept so that passing one builds no list.
  std::vector<engine::Ref<PassPoint>> links_;
};
