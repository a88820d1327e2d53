#pragma once
// The race's lap-time board: one row per lap, turning like a small carousel to bring the lap
// in progress forward. A two-lap board has rows "InGameLapLap1" and "InGameLapLap2"; a board
// for longer races adds "InGameLapLap3" and on.
#include <string>
#include <vector>
#include "engine/Archive.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "race/hud/SingleRaceTimeDisplayInSprite.h"

class SingleRaceSceneManager;

class SingleRaceTimeDisplaySecondVer : public engine::Component {
 public:
  static constexpr const char* kBorderName = "InGameLapLapBorder";
  static constexpr const char* kRowNamePrefix = "InGameLapLap";
  static constexpr const char* kDisplayName = "PF_InGame_LapDisplay";
  static constexpr float kTurnSeconds = 0.5f;

  engine::Ref<engine::GameObject> border;
  std::vector<engine::Ref<engine::GameObject>> lapTimeParentArray;
  std::vector<engine::Ref<SingleRaceTimeDisplayInSprite>> lapTimeTextArray;
  engine::Ref<engine::GameObject> lapNumPanel1On;
  engine::Ref<engine::GameObject> lapNumPanel1Off;
  engine::Ref<engine::GameObject> lapNumPanel2On;
  engine::Ref<engine::GameObject> lapNumPanel2Off;
  // Panels of laps 3 and on, for boards of longer races (index 0 = lap 3).
  std::vector<engine::Ref<engine::GameObject>> extraLapNumPanelOn;
  std::vector<engine::Ref<engine::GameObject>> extraLapNumPanelOff;
  SingleRaceSceneManager* singleRaceSceneManager = nullptr;

  void Init(SingleRaceSceneManager* raceSceneManager);
  // Shows each lap time in its row; laps beyond the board's rows are left out.
  void UpdateDisplay(const std::vector<float>& lapTimes);
  // Brings the row of that lap (1-based) forward; a lap the board has no row for changes
  // nothing.
  void ChangeFormToMatchLap(int lap);

  // The carousel's pose for the lap at `current` (0-based) of `rows` rows: the border's angle
  // and each row's angle about the vertical axis, in degrees.
  struct Form {
    float borderAngle = 0.0f;
    std::vector<float> rowAngles;
    std::vector<float> rowScales;
  };
  static Form FormFor(int current, int rows);

  int RowCount() const { return static_cast<int>(lapTimeParentArray.size()); }

  void Fields(engine::Archive& ar) override;

 private:
  engine::GameObject* PanelOn(int row) const;
  engine::GameObject* PanelOff(int row) const;
};
