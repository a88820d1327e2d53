#pragma once
// The boss ghost of a hunt: it trails the ghost pacer on a spring and cannot be killed; the
// other ghosts pop around it. The component names the kind; its record and job step live here.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

#define SINGLE_PLAY_BATTLE_GHOST_TYPE_BOSS_STATE_MEMBERS(X) X(INACTIVE, 0) X(FOLLOW_CORE, 1) X(DEAD, 2)

class SinglePlayBattleGhostTypeBoss : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(GhostTypeBossState, int, SINGLE_PLAY_BATTLE_GHOST_TYPE_BOSS_STATE_MEMBERS)

  // A pacer this far away or more has jumped (a warp): the boss follows at once, at rest.
  static constexpr float kWarpDistance = 200.0f;
  static constexpr float kSpring = 5.0f;
  static constexpr float kTurnDegreesPerSecond = 10.0f;
  static constexpr float kDeadSeconds = 2.0f;

  struct GhostTypeBossStruct {
    std::int32_t id = 0;
    GhostTypeBossState currentState = GhostTypeBossState::FOLLOW_CORE;
    engine::Vector3 targetCorePosition{};
    engine::Quaternion targetCoreRotation = engine::Quaternion::identity();
    engine::Vector3 moveVector{};
    engine::Vector3 standbyPosition{9999, 9999, 9999};
    float elapsedTimeSinceDead = 0;
    engine::Vector3 currentPosition{9999, 9999, 9999};
    float moveSpeedMax = 100;
    float moveSpeedAcceleration = 300;
    float moveSpeedDeceleration = 1;

    GhostTypeBossStruct() = default;
    explicit GhostTypeBossStruct(engine::Vector3 target) : targetCorePosition(target) {}
  };

  // One boss's step (pure: reads only the record, the transform and the frame time).
  static void Step(GhostTypeBossStruct& ghost, engine::TransformAccess& transform, float deltaTime);

  struct GhostBossTransformUpdate {
    GhostTypeBossStruct* accessorArray = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
};

ENGINE_ENUM_TABLE(SinglePlayBattleGhostTypeBoss::GhostTypeBossState, SINGLE_PLAY_BATTLE_GHOST_TYPE_BOSS_STATE_MEMBERS)
