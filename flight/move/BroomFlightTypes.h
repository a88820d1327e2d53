#pragma once
// The flight model's enumerations. MagicBroomMove names them as its own nested types
// (MagicBroomMove::RollMode, ...); they live at namespace scope so that the pure flight rules
// can use them without the component.
#include "engine/Enum.h"

#define BROOM_MOVEMENT_MODE_MEMBERS(X) X(HEAD_TO_HAND, 0) X(POINT, 1) X(TWIST, 2) X(ACCELE, 3)
ENGINE_ENUM(BroomMovementMode, int, BROOM_MOVEMENT_MODE_MEMBERS)

#define BROOM_ACCELERATION_MEMBERS(X) X(DISTANCE, 0) X(TIME, 1)
ENGINE_ENUM(BroomAccelerationMode, int, BROOM_ACCELERATION_MEMBERS)

#define BROOM_BEHAVIOR_MEMBERS(X) X(NonDominantFollow, 0) X(PointFromHeadToHand, 1)
ENGINE_ENUM(BroomBehaviorKind, int, BROOM_BEHAVIOR_MEMBERS)

#define BROOM_ROLL_MODE_MEMBERS(X)                                                      \
  X(ControllerRotation_Y, 0) X(ControllerRotation_Z, 1) X(ControllerPosition, 2)         \
  X(ControllerRotation_Z_and_HeadRotation_Z, 3) X(HeadPosition, 4)                       \
  X(ControllerPositon_and_HeadRotation_Z, 5) X(moreControllerRotation_Z_and_HeadRotation_Z, 6) \
  X(moreControllerPositon_and_HeadRotation_Z, 7)
ENGINE_ENUM(BroomRollMode, int, BROOM_ROLL_MODE_MEMBERS)

#define BROOM_MOVING_STATE_HORIZONTAL_MEMBERS(X) X(STRAIGHT, 0) X(TURNING_RIGHT, 1) X(TURNING_LEFT, 2)
ENGINE_ENUM(BroomMovingStateHorizontal, int, BROOM_MOVING_STATE_HORIZONTAL_MEMBERS)

#define BROOM_MOVING_STATE_VARTICAL_MEMBERS(X) X(STRAIGHT, 0) X(RISING, 1) X(DESCENDING, 2)
ENGINE_ENUM(BroomMovingStateVartical, int, BROOM_MOVING_STATE_VARTICAL_MEMBERS)
