#pragma once
// The stage's set-up: the stage's row of the stage tables (racers, partners, brooms, levels for
// the chosen difficulty, attack tuning, laps), then a race, a hunt or the tutorial race set up
// object by object in a fixed order, each missing object a warning and its step skipped.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "race/scene/RaceSetUpSteps.h"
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
#define RACE_SET_UP_DECLARE(name) void name();
  RACE_SET_UP_STEPS(RACE_SET_UP_DECLARE)
#undef RACE_SET_UP_DECLARE
  void SetDebugText(int number, const std::string& text);

 private:
  SingleRaceSceneManager& scene_;
  // The debug panel's object and its numbered text lines.
  engine::Ref<engine::GameObject> debugPanel_;
  std::vector<engine::Ref<engine::TextMesh>> debugTexts_;
};
