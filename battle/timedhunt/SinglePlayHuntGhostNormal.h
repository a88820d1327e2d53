/*
 * Holds a chasing ghost's state, speeds and timers in a plain record, so the job can work from a
 * bare pointer and an index without touching a component. Execute uses one index for both the
 * record and the transform, so the two arrays must list the ghosts in the same order.
 */
#pragma once
// The timed hunt's normal ghost: it steers towards the player and hovers within its near
// range until the player moves away. The component names the kind; the record and the job
// step live here.
#include <cstdint>
#include <vector>

#include "battle/core/GhostSteering.h"
#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

#define SINGLE_PLAY_HUNT_GHOST_NORMAL_STATE_MEMBERS(X) X(WAIT, 0) X(STAND, 1) X(FOLLOW, 2) X(DEAD, 3)

class SinglePlayHuntGhostNormal : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(GhostNormalState, int, SINGLE_PLAY_HUNT_GHOST_NORMAL_STATE_MEMBERS)

  static constexpr float kDeadSeconds = 2.0f;

  struct GhostNormalStruct {
    std::int32_t id = 0;
    GhostNormalState currentState = GhostNormalState::FOLLOW;
    engine::Vector3 targetPlayerPosition{};
    engine::Vector3 moveVector{};
    engine::Vector3 standbyPosition{9999, 9999, 9999};
    // Advances only in DEAD and is not reset by Step, so whoever sets DEAD again must zero it
    // first to get the full two seconds.
    float elapsedTimeSinceDead = 0;
    engine::Vector3 currentPosition{9999, 9999, 9999};
    float nearestRange = 30;
    float moveSpeedMax = 10;
    float moveSpeedAcceleration = 30;
    float moveSpeedDeceleration = 1;
    float rotationYSpeedMax = 300;
    float rotationYSpeedMin = -300;
    float rotationYSpeedAceleration = 300;
    float towardTargetYAngleRange = 10;
    float rotationYSpeed = 0;
    float rotationXSpeedMax = 300;
    float rotationXSpeedMin = -300;
    float rotationXSpeedAcceleration = 300;
    float towardTargetXAngleRange = 10;
    float rotationXSpeed = 0;
    GhostTurnMemo turnMemo{};

    GhostNormalStruct() = default;
    explicit GhostNormalStruct(engine::Vector3 target) : targetPlayerPosition(target) {}
  };

  // One ghost's step.
  static void Step(GhostNormalStruct& ghost, engine::TransformAccess& transform, float deltaTime);

  struct GhostNormalTransformUpdate {
    // Borrowed, not owned: the records must not be moved or freed until the job has finished.
    GhostNormalStruct* accessorArray = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
};

ENGINE_ENUM_TABLE(SinglePlayHuntGhostNormal::GhostNormalState, SINGLE_PLAY_HUNT_GHOST_NORMAL_STATE_MEMBERS)
