/*
 * Stores the orbit's centre and jumps to a start point beside it, then circles by elapsed time,
 * one lap in 3.6 seconds.
 */
#include "room/map/RotateAroundPinService.h"

#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void RotateAroundPinService::changeSelectedPin(engine::Vector3 movedTargetPosition) {
  targetPosition = movedTargetPosition;
  // The x offset is the orbit's radius; y only lifts it.
  transform()->SetPosition(targetPosition + engine::Vector3{FLOAT_DISTANCE, FLOAT_DISTANCE, 0});
}

void RotateAroundPinService::Update() {
  transform()->RotateAround(targetPosition, engine::Vector3::up(), DegreesPerSecond * engine::Time::deltaTime());
}

ENGINE_REGISTER_COMPONENT(RotateAroundPinService)
