#pragma once
// The race's lap-time board: one row per lap, the lap in progress highlighted.
// Until its behaviour is built, every operation here does nothing.
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"

class SingleRaceSceneManager;

class SingleRaceTimeDisplaySecondVer : public engine::Component {
 public:
  void Init(SingleRaceSceneManager* raceSceneManager);
  // Shows each lap time in its row.
  void UpdateDisplay(const std::vector<float>& lapTimes);
  // Highlights the row of that lap (1-based).
  void ChangeFormToMatchLap(int lap);

  void Fields(engine::Archive& ar) override;
};
