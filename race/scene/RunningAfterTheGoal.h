#pragma once
// The short pull that carries the player beyond the goal after the race has ended, in place
// of the flight model: the goal-line velocity turns towards a target point and slows in
// proportion to the distance left, until the player is within 3 units of the target or
// slower than 1 unit per second.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class RunningAfterTheGoal {
 public:
  static constexpr float ACCELERATION_SPEED = 10.0f;
  static constexpr float kMinimumSpeedAtGoal = 10.0f;
  static constexpr float kEndDistance = 3.0f;
  static constexpr float kEndSpeed = 1.0f;

  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> targetObject;
  engine::Vector3 playerMoveVecter{};
  float palyerSpeedAtGoal = 0.0f;
  float initialDistanceBetweenPlayerAndTarget = 0.0f;
  bool isEnd = false;

  void Init(engine::GameObject* playerObject, engine::GameObject* target, engine::Vector3 velocity);
  // One step of the pull with the frame time.
  void PlayerMove();
  // The same step for callers outside the race scene.
  void UpdateFromOutside() { PlayerMove(); }
};
