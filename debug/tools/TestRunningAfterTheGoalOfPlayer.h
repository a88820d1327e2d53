#pragma once
// The race's pull beyond the goal tried on its own: at start "Player" is given the pull
// towards "TargetPoint" with the move vector (3, 25, 70), and each frame takes one step of it.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "race/scene/RunningAfterTheGoal.h"

class TestRunningAfterTheGoalOfPlayer : public engine::Component {
 public:
  static constexpr engine::Vector3 kMoveVector{3, 25, 70};
  std::unique_ptr<RunningAfterTheGoal> runningAfterTheGoal;

  void Start() override;
  void Update() override;
};
