#pragma once
// A broom's trail (BroomTrailController, among the flight visual effects) as the flight model
// and the magic effects drive it: the dash look for a duration, and clearing the line after
// a warp.
class BroomTrailEffect {
 public:
  virtual ~BroomTrailEffect() = default;
  virtual void EnableDashEffect(float duration) = 0;
  virtual void ClearTailLine() = 0;
};
