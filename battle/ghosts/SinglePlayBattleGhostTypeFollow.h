#pragma once
// A normal ghost of a hunt: it grows in, steers towards the player, hovers while near and fades
// out after its lifetime unless shot. The component names the kind; its record and job step live here.
#include <cstdint>

#include "battle/core/GhostSteering.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

#define SINGLE_PLAY_BATTLE_GHOST_TYPE_FOLLOW_STATE_MEMBERS(X) X(INACTIVE, 0) X(APPEAR, 1) X(FOLLOW, 2) X(STAND, 3) X(DEAD, 4) X(END_OF_LIFE, 5)

class SinglePlayBattleGhostTypeFollow : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(GhostTypeFollowState, int, SINGLE_PLAY_BATTLE_GHOST_TYPE_FOLLOW_STATE_MEMBERS)

  static constexpr float kDeadSeconds = 3.0f;

  struct GhostTypeFollowStruct {
    std::int32_t id = 0;
    GhostTypeFollowState currentState = GhostTypeFollowState::INACTIVE;
    engine::Vector3 targetPlayerPosition{};
    engine::Vector3 moveVector{};
    engine::Vector3 standbyPosition{9999, 9999, 9999};
    float elapsedTimeSinceDead = 0;
    engine::Vector3 currentPosition{9999, 9999, 9999};
    float lifetime = 10;
    float nearestRange = 10;
    float moveSpeedMax = 0;
    float moveSpeedAcceleration = 30;
    float moveSpeedDeceleration = 1;
    float rotationYSpeedMax = 300;
    float rotationYSpeedMin = -300;
    float rotationYSpeedAceleration = 600;
    float towardTargetYAngleRange = 10;
    float rotationYSpeed = 0;
    float rotationXSpeedMax = 300;
    float rotationXSpeedMin = -300;
    float rotationXSpeedAcceleration = 600;
    float towardTargetXAngleRange = 10;
    float rotationXSpeed = 0;
    GhostTurnMemo turnMemo{};

    GhostTypeFollowStruct() = default;
    GhostTypeFollowStruct(engine::Vector3 target, float speedMax) : targetPlayerPosition(target), moveSpeedMax(speedMax) {}
  };

  // One ghost's step (pure: reads only the record, the transform and the frame time).
  static void Step(GhostTypeFollowStruct& ghost, engine::TransformAccess& transform, float deltaTime);

  struct GhostTypeFollowTransformUpdate {
    GhostTypeFollowStruct* accessorArray = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
};

ENGINE_ENUM_TABLE(SinglePlayBattleGhostTypeFollow::GhostTypeFollowState, SINGLE_PLAY_BATTLE_GHOST_TYPE_FOLLOW_STATE_MEMBERS)
