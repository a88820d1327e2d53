/*
 * Init records the starting distance and speed, and each PlayerMove call steers towards the target
 * and brakes until isEnd is set, after which further calls do nothing.
 */
#include "race/scene/RunningAfterTheGoal.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

using engine::Vector3;

void RunningAfterTheGoal::Init(engine::GameObject* playerObject, engine::GameObject* target, Vector3 velocity) {
  player = playerObject;
  targetObject = target;
  playerMoveVecter = velocity;
  // A crossing at 4 units per second counts as 10, so a slow finisher still has speed to cover the
  // distance.
  palyerSpeedAtGoal = std::max(velocity.magnitude(), kMinimumSpeedAtGoal);
  initialDistanceBetweenPlayerAndTarget =
      (playerObject && target)
          ? Vector3::Distance(playerObject->transform()->position(), target->transform()->position())
          : 0.0f;
  isEnd = false;
}

void RunningAfterTheGoal::PlayerMove() {
  if (isEnd) return;
  if (!player || !targetObject) {
    isEnd = true;
    return;
  }
  const float dt = engine::Time::deltaTime();
  engine::Transform* p = player->transform();
  const Vector3 target = targetObject->transform()->position();
  playerMoveVecter = playerMoveVecter + (target - p->position()) * (ACCELERATION_SPEED * dt);
  const float d = Vector3::Distance(p->position(), target);
  // A pull that starts on its target has nothing to cover: it ends here rather than dividing
  // by a zero starting distance.
  if (initialDistanceBetweenPlayerAndTarget <= 0.0f) {
    isEnd = true;
    return;
  }
  // Only the direction of the vector is kept; the speed comes from the distance left. Crossing at
  // 30 with 15 of 60 units to go gives 7.5.
  const float speed = palyerSpeedAtGoal * d / initialDistanceBetweenPlayerAndTarget;
  playerMoveVecter = playerMoveVecter.normalized() * speed;
  p->SetPosition(p->position() + playerMoveVecter * dt);
  if (d < kEndDistance || speed < kEndSpeed) isEnd = true;
}
