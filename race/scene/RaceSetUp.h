#pragma once
// The stage's set-up: the stage's row of the stage tables (racers, partners, brooms, levels for
// the chosen difficulty, attack tuning, laps), then a race, a hunt or the tutorial race set up
// object by object in a fixed order, each missing object a warning and its step skipped.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/SingleRaceSceneManager.h"

class RaceSetUp {
 public:
  explicit RaceSetUp(SingleRaceSceneManager& manager) : scene_(manager) {}

  int GetStageIDNumInMapDependent() const;
  int GetStageIDNum() const;
  bool CheckThisRaceIsLumethCup() const;
  void CheckTheTypeOfThisScene();
  int GetAdjustTotalNumOfRings() const;
  float GetDistanceOfRunAfterGoalMax() const;
  void GetStageSettingParameter();
  void SelectNPCPartnerInLumethCup();
  bool CheckIsTutorial() const;
  void InitAtRace();
  void InitAtHunt();
  void InitAtTutorial();
  void InitPassPoint();
  void InitNPC();
  void InitPlayer();
  void InitRaceBroom();
  void InitButtonSelectWithWand();
  void InitPositionFlyer();
  void InitPositionFlyerAtHunt();
  void InitPartner();
  void InitStartManager();
  void InitRank();
  void InitRaceUITop();
  void InitRankDisplay();
  void InitTime();
  void InitMiniMapCurveLine();
  void InitPauseUI();
  void InitFinishUI();
  void InitRankDictionary();
  void InitChildSceneManager();
  void DisableUnnecessaryObjectsInInitAtRace();
  void DisableUnnecessaryObjectsInInitAtHunt();
  void DisableUnnecessaryObjectsInInitAtTutorial();
  void InitBattle();
  void InitPreRaceManager();
  void InitPreRaceManagerHunt();
  void InitDealMagicEffectManager();
  void InitAnimationManager();
  void InitAnimationManagerHunt();
  void InitTandrilLineManager();
  void InitResultAtRace();
  void InitResultAtHunt();
  void InitResultAtLumethCup();
  void InitNPCObserveMode();
  void InitDebugPanel();
  void SetDebugText(int number, const std::string& text);
  void ShowConfetti();

 private:
  SingleRaceSceneManager& scene_;
};
