#pragma once
// The race's start manager (on "PF_SingleRaceStartManager", built by the race subsystem) as
// the flight model asks it on the player's first accelerating step: whether the start dash
// is granted. Answers true at most once a race.
class StartDashJudge {
 public:
  virtual ~StartDashJudge() = default;
  virtual bool StartDashJud() = 0;
};
