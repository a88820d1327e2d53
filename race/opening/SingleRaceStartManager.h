#pragma once
// The countdown board and the start-dash judgement (on "PF_SingleRaceStartManager"). The race
// scene shows the board once the broom is charged and the pre-race sequence has ended, and
// starts the race when isEndCountdown is set.
// Until its behaviour is built, every operation here does nothing.
#include "core/types/SingleRaceUpdateObject.h"
#include "engine/Archive.h"
#include "engine/Component.h"
#include "flight/move/StartDashJudge.h"

class SingleRaceStartManager : public engine::Component, public SingleRaceUpdateObject, public StartDashJudge {
 public:
  static constexpr const char* kObjectName = "PF_SingleRaceStartManager";

  // Set once the countdown has ended.
  bool isEndCountdown = false;

  // Keeps the player's transform and flight model and resets the start-dash judgement.
  void Init(engine::GameObject* player, bool isHunt);
  // Places the board in front of the player and starts the countdown.
  void Show();
  void RaceSceneUpdate() override;
  // No start dash is granted while the judgement is not built.
  bool StartDashJud() override;

  void Fields(engine::Archive& ar) override;
};
