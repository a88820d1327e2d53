#pragma once
// The timed hunt's seeker ghost: it spins in place while it drifts along a random direction,
// ever faster. The component names the kind; the record and the job step live here.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/jobs/TransformAccess.h"

#define SINGLE_PLAY_HUNT_GHOST_SEEKER_STATE_MEMBERS(X) X(WAIT, 0) X(STAND, 1) X(FOLLOW, 2) X(DEAD, 3)

class SinglePlayHuntGhostSeeker : public engine::Component {
 public:
  ENGINE_ENUM_IN_CLASS(GhostSeekerState, int, SINGLE_PLAY_HUNT_GHOST_SEEKER_STATE_MEMBERS)

  static constexpr float kDeadSeconds = 2.0f;
  // The drift grows by this share of itself per second.
  static constexpr float kDriftGrowth = 0.1f;

  struct GhostSeekerStruct {
    std::int32_t id = 0;
    GhostSeekerState currentState = GhostSeekerState::FOLLOW;
    engine::Vector3 standbyPosition{9999, 9999, 9999};
    float elapsedTimeSinceDead = 0;
    engine::Vector3 currentPosition{9999, 9999, 9999};
    float rotationYSpeed = 0;  // degrees per frame
    engine::Vector3 targetPlayerPosition{};
    engine::Vector3 moveVector{};  // units per frame

    GhostSeekerStruct() = default;
    // Draws the turn speed in [1, 20], then the drift's x, y and z in [-0.1, 0.1].
    explicit GhostSeekerStruct(engine::Vector3 target);
  };

  static void Step(GhostSeekerStruct& ghost, engine::TransformAccess& transform, float deltaTime);

  struct GhostSeekerTransformUpdate {
    GhostSeekerStruct* accessorArray = nullptr;
    float deltaTime = 0;
    void Execute(int index, engine::TransformAccess& transform) const;
  };
};

ENGINE_ENUM_TABLE(SinglePlayHuntGhostSeeker::GhostSeekerState, SINGLE_PLAY_HUNT_GHOST_SEEKER_STATE_MEMBERS)
