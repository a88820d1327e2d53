#pragma once
// The hunt's ghost pacer (SinglePlayBattleGhostCore, built by the battle subsystem), told
// when the player's course-out respawn begins and ends.
class GhostCourseOutListener {
 public:
  virtual ~GhostCourseOutListener() = default;
  virtual void PlayerCourseOutStart() = 0;
  virtual void PlayerCourseOutEnd() = 0;
};
